/*
 * Draws and animates the bottom of the day screen and the history window, reading the day in place
 * through a FooterView. NewFooter loads every image and sound first. Update stores the cursor and
 * language through Take, steps the bars, the skip highlight, the indicator and the voice tick, and
 * plays the blips. Draw and DrawBacklog only read that stored input and the view. The history's
 * wrapped lines live in a mutable cache, which the const DrawBacklog refreshes when the entries or
 * the language change.
 */
#include "game/drawer/day/footer.h"

#include <algorithm>

#include "game/layout/day/layout.h"
#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::drawer::day {

namespace {

namespace fu = util::fontutil;
using layout::Pixel;

const platform::Color kLabelGrey = platform::Color::RGBA8(130, 130, 130, 255);

// Built once: the layout hands out a fresh list on every call.
const std::vector<layout::FooterIcon>& footerIcons() {
  // Initialised on the first call, so hoveredIcon and drawIcons walk one list and agree on its
  // order.
  static const std::vector<layout::FooterIcon> icons = layout::FooterIcons();
  return icons;
}

platform::DrawOptions at(double x, double y) {
  auto o = layout::Option();
  o.geo.Translate(x, y);
  return o;
}

bool isKnown(const FooterView& state, const std::string& id) { return state.Cast.IsKnown(id); }

// The icon under the cursor, as the state's GetHoveredIcon() tells, without
// building the layout's list on every frame.
std::string_view hoveredIcon(const FooterView& state, int x, int y) {
  // With the history open no icon counts as hovered, so none is labelled. Otherwise the first box
  // in list order that holds the point wins.
  if (state.Dialogue.IsHistoryOpen) return {};
  for (const auto& icon : footerIcons())
    if (icon.Box.Contains(x, y)) return icon.Name;
  return {};
}

bool isInterrupted(const FooterView& state) { return !state.Stage.InterruptTick.name.empty(); }

void drawText(platform::Screen& screen, std::string_view text, const platform::Face& font, int l, double x, double y,
              platform::Color color) {
  auto o = fu::Option(l);
  o.geo.Translate(x, y);
  o.color = color;
  platform::DrawText(screen, text, font, o);
}

}  // namespace

// MainWidth counts each column as half a glyph of the chosen size class, and X0 centres it: 40
// columns at glyph size 24 give 480 pixels, so a 960-pixel screen gets X0 = (960 - 480) / 2 = 240.
// Both divisions truncate.
DialogueGeometry GetDialogueGeometry(bool isOpen, bool isBacklog) {
  DialogueGeometry g;
  g.Columns = layout::kDialogueColumns;
  if (layout::IsLargeDialogue(isOpen, isBacklog)) {
    g.Layout = 2;
    g.Columns = layout::kOpenDialogueColumns;
    g.Top = 445;
  }
  g.MainWidth = g.Columns * fu::Size(g.Layout) / 2;
  g.X0 = (layout::ScreenWidth() - g.MainWidth) / 2;
  return g;
}

// TRY_ASSIGN returns the first load failure, so a footer comes back only with every image, icon
// and voice loaded.
util::Result<Footer> NewFooter() {
  Footer f;
  f.font_ = fu::LoadFont();
  TRY_ASSIGN(f.backlogBG_, util::LoadImage("images/ui/backlog_bg.png"));
  TRY_ASSIGN(f.normalFooter_, util::NewAnimation("images/room/footer/normal", 2, true));
  TRY_ASSIGN(f.openedFooter_, util::NewAnimation("images/room/footer/opened", 3, true));
  TRY_ASSIGN(f.indicator_, util::NewAnimation("images/ui/indicator", 3, true));
  TRY_ASSIGN(f.backlogIcon_, util::NewIcon("backlog"));
  TRY_ASSIGN(f.skipIcon_, util::NewIcon("skip"));
  TRY_ASSIGN(f.xIcon_, util::NewIcon("x"));
  TRY_ASSIGN(f.survivorVoice_, util::LoadFXFromOGG("fx/survivor_voice.ogg"));
  TRY_ASSIGN(f.yorieVoice_, util::LoadFXFromOGG("fx/yorie_voice.ogg"));
  return f;
}

util::Status Footer::Update(const FooterView& state, const frame::Frame& f) {
  // Taken first so the draws after this update read this update's cursor and language.
  Take(f);
  // Only the current phase's bar advances; the other keeps its frame. In the open phase the skip
  // highlight is neither stepped nor reset.
  if (state.Stage.IsOpen) {
    openedFooter_.Update(1);
  } else {
    normalFooter_.Update(1);
    // Skipping animates the skip icon whether or not the cursor is on it.
    if (state.Dialogue.IsSkipping)
      skipIcon_.Highlighted.Update(1);
    else
      skipIcon_.Highlighted.Init();
  }
  indicator_.Update(1);
  voiceTick_.Advance(1);
  playVoice(state);
  return {};
}

void Footer::playVoice(const FooterView& state) {
  // No blips once the line is fully revealed, while suspended or during a black frame. The voice
  // tick still advances in Update.
  if (state.Dialogue.IsLineFullyShown || state.Suspended || state.Stage.IsBlackFramePlaying) return;
  const auto* say = state.Scripter.LastSay();
  if (!say) return;
  // Speaker ID "yorie" gets her voice with 4 as the Every argument; every other speaker shares the
  // survivor voice with 3.
  if (say->SpeakerID == "yorie")
    voiceTick_.Every(1, 4, [&](int) { yorieVoice_.Play(); });
  else
    voiceTick_.Every(1, 3, [&](int) { survivorVoice_.Play(); });
}

void Footer::Draw(platform::Screen& screen, const FooterView& state) const {
  const auto g = GetDialogueGeometry(state.Stage.IsOpen, state.Dialogue.IsHistoryOpen);
  if (state.Stage.IsOpen) {
    // In the open phase a black frame hides the whole footer, and an interrupt leaves only the
    // icons.
    if (state.Stage.IsBlackFramePlaying) return;
    if (isInterrupted(state)) {
      drawIcons(screen, state);
      return;
    }
    openedFooter_.Draw(screen, layout::Option());
  } else {
    normalFooter_.Draw(screen, layout::Option());
  }
  drawDialogue(screen, state, g);
  drawIcons(screen, state);
  // Half of MainWidth plus W is the right edge of the centred dialogue block, X0 + MainWidth. With
  // W = 960 and MainWidth = 480 that is 720; the indicator sits 65 logical units further right and
  // 40 above the bottom.
  if (state.Dialogue.IsLineFullyShown && !state.Suspended) {
    const double s = layout::Scale();
    const int W = layout::ScreenWidth(), H = layout::ScreenHeight();
    indicator_.Draw(screen, at(0.5 * (g.MainWidth + W) + 65 * s, H - 40 * s));
  }
}

void Footer::drawDialogue(platform::Screen& screen, const FooterView& state, const DialogueGeometry& g) const {
  if (isInterrupted(state)) return;
  const auto* say = state.Scripter.LastSay();
  if (!say) return;
  const double s = layout::Scale();
  const double y = g.Top * s;
  const auto& speaker = resource::GetSpeaker(say->SpeakerID);
  // A speaker with an empty name gets only the message. One the cast does not know yet shows the
  // localized unknown name, still in the speaker's colour.
  if (!speaker.Name.empty()) {
    const std::string& name =
        isKnown(state, speaker.ID) ? speaker.Name : util::GetLocalizedText("day", "unknown_name");
    drawText(screen, name, font_, g.Layout, g.X0 - 80 * s, y, speaker.Color.ToColor());
  }
  // The open phase's message stands a little right of the name column.
  const double x = state.Stage.IsOpen && !state.Dialogue.IsHistoryOpen ? g.X0 + 20 * s : g.X0;
  drawText(screen, state.Dialogue.ShownMsg, font_, g.Layout, x, y, platform::Color::White());
}

void Footer::drawIcons(platform::Screen& screen, const FooterView& state) const {
  const std::string_view hovered = hoveredIcon(state, cursorX_, cursorY_);
  for (const auto& icon : footerIcons()) {
    const auto& box = icon.Box;
    // Only the icon named "skip" uses the skip images; every other icon uses the backlog icon's.
    // Skip stays highlighted throughout skipping, hovered or not.
    const bool isSkip = icon.Name == "skip";
    const bool highlighted = hovered == icon.Name || (isSkip && state.Dialogue.IsSkipping);
    const auto& image = (isSkip ? skipIcon_ : backlogIcon_).Current(highlighted);
    screen.DrawImage(image, at(Pixel(box.Left).ToInt(), Pixel(box.Top).ToInt()));
    // Only the hovered icon is labelled: right-aligned 8 pixels left of its box, vertically
    // centred, looked up by the icon's name.
    if (hovered != icon.Name) continue;
    auto o = fu::Option(0);
    o.primaryAlign = platform::Align::End;
    o.secondaryAlign = platform::Align::Center;
    o.color = kLabelGrey;
    o.geo.Translate(Pixel(box.Left).ToInt() - Pixel(8).ToInt(), Pixel(box.Cy()).ToInt());
    platform::DrawText(screen, util::GetLocalizedText("day", icon.Name), font_, o);
  }
}

void Footer::refreshBacklogCache(const FooterView& state) const {
  const auto& entries = state.Scripter.Backlog.Entries;
  const auto& lang = lang_;
  // Compares the whole entry vector and the language. Any difference copies the entries and
  // rewraps every one.
  if (backlogCacheValid_ && entries == backlogCachedEntries_ && lang == backlogCachedLang_) return;
  backlogCachedEntries_ = entries;
  backlogCachedLang_ = lang;
  backlogWrapped_.resize(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto* say = std::get_if<script::Say>(state.Scripter.At(entries[i].page, entries[i].index));
    // Non-Say entries keep an empty slot, so backlogWrapped_ stays indexed like the entries.
    backlogWrapped_[i] = say ? state::Day::HistoryText(say->Statement, lang) : std::string();
  }
  backlogCacheValid_ = true;
}

void Footer::DrawBacklog(platform::Screen& screen, const FooterView& state) const {
  const double s = layout::Scale();
  const int W = layout::ScreenWidth(), H = layout::ScreenHeight();
  screen.FillRect(0, 0, W, H, platform::Color::RGBA8(0, 0, 0, 150));
  screen.DrawImage(backlogBG_, at((W - layout::kBacklogPanel.Width() * s) / 2, 0));

  refreshBacklogCache(state);
  const auto g = GetDialogueGeometry(false, true);
  const auto& entries = state.Scripter.Backlog.Entries;
  const int scroll = state.Dialogue.HistoryScroll;
  // Entries are laid out upward from the newest, at 420 logical units. Each older Say entry is
  // raised by its own wrapped height, so heights 60 then 40 put the next two at 360 and 320.
  // Non-Say entries leave y alone. The scroll is added only when drawing, and the unsigned
  // countdown does nothing on an empty backlog.
  int y = Pixel(420).ToInt();
  for (std::size_t n = entries.size(); n-- > 0;) {
    const auto* say = std::get_if<script::Say>(state.Scripter.At(entries[n].page, entries[n].index));
    if (!say) continue;
    const std::string& wrapped = backlogWrapped_[n];
    if (n + 1 != entries.size()) {
      y -= state::Day::BacklogEntryHeight(wrapped);
    }
    // The history names every speaker, known to the player or not.
    const auto& speaker = resource::GetSpeaker(say->SpeakerID);
    drawText(screen, speaker.Name, font_, 1, g.X0 - 80 * s, y + scroll, speaker.Color.ToColor());
    drawText(screen, wrapped, font_, 1, g.X0, y + scroll, platform::Color::White());
  }

  const auto& close = layout::kBacklogCloseBox;
  const bool hovered = close.Contains(cursorX_, cursorY_);
  screen.DrawImage(xIcon_.Current(hovered), at(Pixel(close.Left).ToFloat64(), Pixel(close.Top).ToFloat64()));
}

}  // namespace game::drawer::day
