/*
 * Draws the gift windows of the day: the item popup while Choosing, the confirm window with its
 * options while Confirming, and the result window once Confirmed. Update builds the coloured
 * multicolor texts once when a stage is entered and clears them when it is left, so each new entry
 * rebuilds them. The popup's texts come from a cache keyed by item, language and present
 * survivors. Cursor and language are stored by Take in Update, and the draws read only them and
 * the view. PopupLeftX, placePopup and MeasurePopup share one set of popup geometry.
 */
#include "game/drawer/day/gift.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::drawer::day {

namespace {

namespace fu = util::fontutil;
using layout::Pixel;

// Used for the popup's appeal tag and for a new appeal that IsFullAppeal reports.
const platform::Color kAlarm = platform::Color::RGBA8(255, 20, 30, 0);
const platform::Color kOptionGrey = platform::Color::RGBA8(200, 200, 200, 255);
constexpr int kPopupColumns = 44;
constexpr int kTextLayout = 1;
// Stands in for the coloured value while a template is filled, so that the
// piece is found where the template put it, not where its text first shows
// (an item named after a survivor, a new appeal whose digits are in the old).
constexpr std::string_view kMarker = "\x1f";

platform::DrawOptions at(double x, double y) {
  auto o = layout::Option();
  o.geo.Translate(x, y);
  return o;
}

void drawText(platform::Screen& screen, std::string_view text, const platform::Face& font, double x, double y,
              platform::Color color) {
  auto o = fu::Option(kTextLayout);
  o.geo.Translate(x, y);
  o.color = color;
  platform::DrawText(screen, text, font, o);
}

// Rows in a block: newlines plus one, so "" counts as one row and "a\nb" as two.
int lines(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')) + 1; }

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes past the inserted text, so a replacement that contains `from` is not
  // matched again.
  for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

// Fills `tmpl` with `values`, where `key` holds `value`; the pieces are the
// text before the first place of `key`, `value` in `color`, and the rest
// (also when empty if `keepEmptyRest`).
util::Status fill(fu::MulticolorText& mct, const std::string& tmpl, util::TextValues values, const std::string& key,
                  const std::string& value, platform::Color color, bool keepEmptyRest) {
  // `values` is a copy, so writing the marker under `key` leaves the caller's map alone.
  values[key] = std::string(kMarker);
  TRY_ASSIGN(auto text, util::ExpandText(tmpl, values));
  const auto white = platform::Color::White();
  mct.Colortexts.clear();
  const auto pos = text.find(kMarker);
  if (pos == std::string::npos) {
    // A template without the placeholder: its text as it is.
    mct.Colortexts.push_back({std::move(text), white});
  } else {
    // Expanding to "Give X<marker>?" yields the pieces "Give X", the value in `color`, and "?".
    // Any later marker becomes the value again, but in white. A trailing empty piece is kept only
    // with keepEmptyRest.
    std::string before = text.substr(0, pos), rest = text.substr(pos + kMarker.size());
    replaceAll(rest, kMarker, value);
    mct.Colortexts.push_back({std::move(before), white});
    mct.Colortexts.push_back({value, color});
    if (keepEmptyRest || !rest.empty()) mct.Colortexts.push_back({std::move(rest), white});
  }
  // Every path pushes at least one piece before the glyphs are built. This is why an empty
  // Colortexts means the text is not built.
  mct.CreateGlyphs();
  return {};
}

}  // namespace

util::Result<Gift> NewGift() {
  Gift g;
  g.font_ = fu::LoadFont();
  TRY_ASSIGN(g.popup_, util::LoadImage("images/ui/popup.png"));
  TRY_ASSIGN(g.resultWindow_, util::LoadImage("images/ui/result.png"));
  TRY_ASSIGN(g.confirmWindow_, util::LoadImage("images/ui/confirm.png"));
  g.confirmOptions_ = layout::ConfirmOptions();
  for (const auto& [option, box] : g.confirmOptions_) {
    // One animation per confirm option, each given its own RandomNext(5).
    TRY_ASSIGN(auto bg, util::NewAnimation("images/effects/candidate/gray", 3, true));
    bg.RandomNext(5);
    g.confirmOptionBG_.emplace(option, std::move(bg));
  }
  // The three texts get the font and size class here, before any fill builds glyphs from them.
  for (auto* mct : {&g.confirmHeadMct_, &g.confirmSubMct_, &g.resultMct_}) {
    mct->Font = g.font_;
    mct->Scales = kTextLayout;
  }
  return g;
}

int Gift::PopupLeftX(const layout::Box& item) {
  const double s = layout::Scale();
  // The popup goes on the side of the item nearer the middle and never crosses the 480 line. At
  // scale 1, an item at 100–200 (centre 150) gives a panel left edge of min(200, 460) + 20 = 220.
  // An item at 600–700 gives max(600, 500) - 20 - 440 = 140, which is a right edge of 580.
  const int cx = (item.Left + item.Right) / 2;
  if (cx < 481) return static_cast<int>(std::min(item.Right * s, 480 * s - 20 * s)) + Pixel(20).ToInt();
  return static_cast<int>(std::max(item.Left * s, 480 * s + 20 * s)) - Pixel(20).ToInt() - Pixel(440).ToInt();
}

util::Status Gift::Update(const GiftView& state, const frame::Frame& f) {
  Take(f);
  // The result is built before the confirm; a failing result build returns before the confirm is
  // looked at.
  TRY(updateResult(state));
  return updateConfirm(state);
}

util::Status Gift::updateResult(const GiftView& state) {
  // Cleared outside Confirmed and built once per Confirmed stretch: the item name plain, the face
  // name in its colour, with no trailing empty piece.
  if (state.Progress != state::PickStage::Confirmed) {
    resultMct_.Colortexts.clear();
    return {};
  }
  if (!resultMct_.Colortexts.empty()) return {};
  const auto& item = resource::GetItem(state.Gift.Pick.SelectedItem);
  const auto& face = resource::GetFace(state.Gift.Pick.SelectedFace);
  return fill(resultMct_, util::GetLocalizedText("result", "msg"), {{"item", item.Name}}, "face", face.Name,
              face.Color.ToColor(), false);
}

util::Status Gift::updateConfirm(const GiftView& state) {
  if (state.Progress != state::PickStage::Confirming) {
    confirmHeadMct_.Colortexts.clear();
    confirmSubMct_.Colortexts.clear();
    return {};
  }
  if (confirmHeadMct_.Colortexts.empty()) {
    auto st = buildConfirm(state);
    // A failed build clears both texts, so the next update retries rather than keeping half a
    // window.
    if (!st) {
      confirmHeadMct_.Colortexts.clear();
      confirmSubMct_.Colortexts.clear();
      return st;
    }
  }
  // The option backgrounds animate only while Confirming.
  for (auto& [option, bg] : confirmOptionBG_) bg.Update(1);
  return {};
}

util::Status Gift::buildConfirm(const GiftView& state) {
  const auto& item = resource::GetItem(state.Gift.Pick.SelectedItem);
  const auto& face = resource::GetFace(state.Gift.Pick.SelectedFace);
  TRY(fill(confirmHeadMct_, util::GetLocalizedText("confirm", "head"), {{"item", item.Name}}, "face", face.Name,
           face.Color.ToColor(), true));
  const auto survivor = state.Cast.GetSurvivor(state.Gift.Pick.SelectedFace);
  // A missing survivor counts as appeal 0. With appeal 7 and effect +2 the texts get "7", "+2" and
  // "9", and "9" turns red when IsFullAppeal(9) holds; a negative effect shows as "-1".
  const int a = survivor ? survivor->Appeal : 0;
  const int b = a + item.Effect.Appeal;
  const auto color = savedata::IsFullAppeal(b) ? kAlarm : platform::Color::White();
  return fill(confirmSubMct_, util::GetLocalizedText("confirm", "sub"),
              {{"attribute", util::GetLocalizedText("day", "appeal")},
               {"original", std::to_string(a)},
               {"diff", fmt::format("{:+d}", item.Effect.Appeal)}},
              "new", std::to_string(b), color, true);
}

void Gift::Draw(platform::Screen& screen, const GiftView& state) const {
  const auto stage = state.Progress;
  if (stage == state::PickStage::Confirmed) drawResult(screen);
  if (stage == state::PickStage::Confirming) drawConfirm(screen);
}

void Gift::drawResult(platform::Screen& screen) const {
  const double s = layout::Scale();
  const int W = layout::ScreenWidth();
  // Centred as a 560-unit-wide window, with the text 50 units below its top.
  screen.DrawImage(resultWindow_, at((W - 560 * s) / 2, 178 * s));
  resultMct_.Draw(screen, W / 2, 178 * s + 50 * s, true, true);
}

void Gift::drawConfirm(platform::Screen& screen) const {
  const double s = layout::Scale();
  const int W = layout::ScreenWidth();
  screen.DrawImage(confirmWindow_, at((W - 560 * s) / 2, 130 * s));
  confirmHeadMct_.Draw(screen, W / 2, 170 * s, true, false);
  confirmSubMct_.Draw(screen, W / 2, 200 * s, true, false);
  // The state's GetHoveredConfirmOption(), over the boxes kept here.
  for (const auto& [option, box] : confirmOptions_) {
    // Hover is tested against the stored cursor. Every option got a background in NewGift; an
    // option without one would show only its text.
    const bool hovered = box.Contains(cursorX_, cursorY_);
    if (auto bg = confirmOptionBG_.find(option); bg != confirmOptionBG_.end())
      bg->second.Draw(screen, at(box.Left * s, box.Top * s));
    auto o = fu::Option(kTextLayout);
    o.primaryAlign = platform::Align::Center;
    o.secondaryAlign = platform::Align::Center;
    o.color = hovered ? platform::Color::White() : kOptionGrey;
    o.geo.Translate(box.Cx() * s, box.Cy() * s);
    platform::DrawText(screen, util::GetLocalizedText("confirm", option), font_, o);
  }
}

Gift::PopupText Gift::GetPopupText(const resource::Item& item, const resource::ItemQuote& quote,
                                   const std::string& lang) {
  PopupText t;
  // A tag appears only for a positive appeal effect, for example "(appeal +3)". Zero or negative
  // leaves it empty, and no tag is drawn.
  t.tag = item.Effect.Appeal > 0
              ? fmt::format("({} {:+d})", util::GetLocalizedText("day", "appeal"), item.Effect.Appeal)
              : std::string();
  t.description = fu::WrapText(item.Description, kPopupColumns, lang);
  for (const auto& st : quote) {
    const auto& face = resource::GetFace(st.Speaker);
    // Each quote is wrapped with its speaker's name prefixed, and "Name:" is kept apart with the
    // face colour so it can be drawn over the first row.
    t.quotes.push_back({fu::WrapText(fmt::format("{}: {}", face.Name, st.Statement), kPopupColumns, lang),
                        face.Name + ":", face.Color.ToColor()});
  }
  return t;
}

namespace {

// Where the popup's texts go, in screen pixels: the name and the tag on the
// first row, a blank row, the description, a blank row, then the quote's
// statements one under the other.
struct PopupPlaces {
  int left = 0;  // the panel's left edge
  int c = 0;     // the texts' left edge
  double nameY = 0, tagX = 0, descriptionY = 0;
  double quoteY = 0;  // the first statement's; each next one follows the rows of the one before
};

PopupPlaces placePopup(const resource::Item& item, const Gift::PopupText& text, const platform::Face& font) {
  const double s = layout::Scale();
  PopupPlaces p;
  p.left = Gift::PopupLeftX(item.Position);
  p.c = p.left + Pixel(20).ToInt();
  p.nameY = 88 * s;
  const double advance = font.Measure(item.Name).first;
  // The tag starts one glyph size past the scaled width of the name.
  p.tagX = p.c + static_cast<int>(fu::Scale(kTextLayout) * advance) + fu::Size(kTextLayout);
  const int lh = fu::LineHeight(kTextLayout);
  // One blank row separates name, description and quotes. A one-line name with a 30-pixel line
  // height puts the description at nameY + 60.
  p.descriptionY = p.nameY + lh * (lines(item.Name) + 1);
  p.quoteY = p.descriptionY + lh * (lines(text.description) + 1);
  return p;
}

}  // namespace

Gift::PopupBoxes Gift::MeasurePopup(const resource::Item& item, const PopupText& text, const platform::Face& font) {
  const double s = layout::Scale();
  const auto p = placePopup(item, text, font);
  const int scale = fu::Scale(kTextLayout), lh = fu::LineHeight(kTextLayout), glyph = fu::Size(kTextLayout);
  PopupBoxes b;
  // The panel is 300 units tall and 440 wide from the top at 68. The text box starts empty at the
  // name's top left and only grows.
  b.Panel = {static_cast<int>(68 * s), static_cast<int>(68 * s + 300 * s), p.left,
             p.left + static_cast<int>(440 * s)};
  b.Text = {static_cast<int>(p.nameY), static_cast<int>(p.nameY), p.c, p.c};
  // A block of rows from its top: its widest row and the foot of its last glyphs.
  auto grow = [&](std::string_view block, double x, double y) {
    if (block.empty()) return;
    b.Text.Right = std::max(b.Text.Right, static_cast<int>(x + scale * font.Measure(block).first));
    // The bottom is the foot of the last row's glyphs, not the line gap after it. Empty blocks,
    // such as a missing tag, leave the box alone.
    b.Text.Bottom = std::max(b.Text.Bottom, static_cast<int>(y + lh * (lines(block) - 1) + glyph));
  };
  grow(item.Name, p.c, p.nameY);
  grow(text.tag, p.tagX, p.nameY);
  grow(text.description, p.c, p.descriptionY);
  double y = p.quoteY;
  for (const auto& q : text.quotes) {
    grow(q.text, p.c, y);
    // Advances by each quote's row count, as DrawPopup does.
    y += lh * lines(q.text);
  }
  return b;
}

const Gift::PopupTexts& Gift::popupTexts(const GiftView& state, const std::string& itemID) const {
  auto& c = popupTexts_;
  const auto& lang = lang_;
  bool same = c.valid && c.item == itemID && c.lang == lang;
  if (same) {
    std::size_t k = 0;
    for (const auto& s : state.Cast.Survivors) {
      if (!s.IsPresent) continue;
      // The present survivors are walked in order against the cached IDs. A missing, extra or
      // reordered ID forces a rebuild.
      if (k >= c.present.size() || c.present[k] != s.ID) {
        same = false;
        break;
      }
      ++k;
    }
    same = same && k == c.present.size();
  }
  if (same) return c;

  const auto& item = resource::GetItem(itemID);
  c.valid = true;
  c.item = itemID;
  c.lang = lang;
  c.present = state.Cast.SurvivorIDs();
  // Assigns only the PopupText part, so the key fields set above stay.
  static_cast<PopupText&>(c) = GetPopupText(item, item.GetQuote(c.present), lang);
  return c;
}

void Gift::DrawPopup(platform::Screen& screen, const GiftView& state, const std::string& hoveredItem,
                     double roomDy) const {
  // Nothing while nothing is hovered or outside Choosing. roomDy moves the panel image with the
  // room quake.
  if (hoveredItem.empty() || state.Progress != state::PickStage::Choosing) return;
  const auto& item = resource::GetItem(hoveredItem);
  const auto& texts = popupTexts(state, hoveredItem);
  const auto p = placePopup(item, texts, font_);
  screen.DrawImage(popup_, at(p.left, 68 * layout::Scale() + roomDy));

  const auto white = platform::Color::White();
  drawText(screen, item.Name, font_, p.c, p.nameY, white);
  if (!texts.tag.empty()) drawText(screen, texts.tag, font_, p.tagX, p.nameY, kAlarm);
  drawText(screen, texts.description, font_, p.c, p.descriptionY, white);
  double y = p.quoteY;
  for (const auto& q : texts.quotes) {
    drawText(screen, q.text, font_, p.c, y, white);
    // The quote row starts with "Name:" in white. Drawing q.name at the same place recolours that
    // prefix in the speaker's colour.
    drawText(screen, q.name, font_, p.c, y, q.color);
    y += fu::LineHeight(kTextLayout) * lines(q.text);
  }
}

}  // namespace game::drawer::day
