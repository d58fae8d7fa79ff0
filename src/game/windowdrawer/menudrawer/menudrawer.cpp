/*
 * Draws the in-game menu window: a dimmed screen, the panel and the close icon, then either the
 * slot pages for load and save or the settings rows, the focus ring, a warning message and any
 * open confirmation dialog on top. NewMenu loads every image up front and fails on the first
 * missing one. Update must run before Draw on each update: it copies the menu state, input and
 * settings, advances the icon highlights and keeps the confirm drawer in step. Draw only reads
 * these copies.
 */
#include "game/windowdrawer/menudrawer/menudrawer.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "game/drawer/text.h"
#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/focus.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::menudrawer {

namespace {

// Every full-panel image sits where the panel does.
platform::DrawOptions panelOption() {
  auto o = layout::Option();
  // The panel's origin is (300, 30) in layout units.
  o.geo.Translate(layout::Pixel(300).ToFloat64(), layout::Pixel(30).ToFloat64());
  return o;
}

void drawAt(platform::Screen& screen, const platform::Image& img, layout::Pixel x, layout::Pixel y) {
  auto o = layout::Option();
  o.geo.Translate(x.ToFloat64(), y.ToFloat64());
  screen.DrawImage(img, o);
}

bool cursorIn(const platform::InputSnapshot& in, const layout::Box& b) {
  return b.Contains(in.cursorX, in.cursorY);
}

// Room kept for the slot number ("[30]") on a slot's top line, in units.
constexpr int kNumberUnits = 36;
// The most survivor squares drawn on one slot.
constexpr int kMaxSquares = 8;
// Where the window's messages go: under the page buttons, inside the panel.
constexpr layout::Box kPanelInner{320, 400, 640, 460};
constexpr int kMessageY = 430;
const platform::Color kWarning = platform::Color::RGBA8(255, 150, 140, 255);

}  // namespace

util::Result<Menu> NewMenu() {
  Menu m;
  m.font = util::fontutil::LoadFont();
  // Pairs each icon member with its file name.
  for (auto [icon, name] : {std::pair{&m.xIcon, "x"}, {&m.leftIcon, "left"}, {&m.rightIcon, "right"}}) {
    TRY_ASSIGN(auto loaded, util::NewIcon(name));
    *icon = std::move(loaded);
  }
  TRY_ASSIGN(auto bg, util::LoadImage("images/ui/menu/background.png"));
  m.background = bg;
  TRY_ASSIGN(auto rows, util::LoadImage("images/ui/menu/active/settings.png"));
  m.settingsRows = rows;
  auto loadAll = [](std::vector<platform::Image>& out, const char* pattern, int n) -> util::Status {
    // The pattern is formatted with a 1-based number, page_1.png to page_kPages.png, but stored
    // 0-based, so page k draws slots[k].
    for (int i = 1; i <= n; ++i) {
      TRY_ASSIGN(auto img, util::LoadImage(fmt::format(fmt::runtime(pattern), i)));
      out.push_back(img);
    }
    return {};
  };
  TRY(loadAll(m.slots, "images/ui/menu/active/page_{}.png", menustate::kPages));
  TRY(loadAll(m.pageHovers, "images/ui/menu/hover/page_{}.png", menustate::kPages));
  TRY(loadAll(m.slotHovers, "images/ui/menu/hover/slot_{}.png", menustate::kSlotsPerPage));
  return m;
}

util::Status Menu::Update(const menustate::Menu& s, const frame::Frame& f) {
  state = s;
  input = f.Input;
  shownSettings = f.Settings;
  // Highlights advance on every update, hovered or not.
  for (auto* icon : {&xIcon, &leftIcon, &rightIcon}) icon->Highlighted.Update(1);
  // false: the menu's dialog is not advanced on the update that builds it.
  return confirmdrawer::Follow(confirm, state.Confirm, false, f);
}

std::string Menu::FitText(const platform::Face& font, const std::string& text, double width) {
  const double scale = util::fontutil::Scale(0);
  // Widths are measured at fontutil scale 0.
  auto fits = [&](std::string_view t) { return font.Measure(t).first * scale <= width; };
  if (fits(text)) return text;
  // Whole characters, then an ellipsis.
  const std::string ellipsis = "\u2026";
  std::string_view rest = text;
  while (!rest.empty()) {
    // Drops one whole code point per pass: first the trailing continuation bytes (10xxxxxx), then
    // the lead byte (11xxxxxx). For example, "abcé" loses both bytes of "é" and tries "abc…".
    do {
      rest.remove_suffix(1);
    } while (!rest.empty() && (static_cast<unsigned char>(rest.back()) & 0xC0) == 0x80);
    if (!rest.empty() && (static_cast<unsigned char>(rest.back()) & 0xC0) == 0xC0) rest.remove_suffix(1);
    std::string cut = std::string(rest) + ellipsis;
    if (fits(cut)) return cut;
  }
  // If even the ellipsis alone does not fit, the result is empty.
  return fits(ellipsis) ? ellipsis : std::string();
}

std::string Menu::formatSavedAt(const savedata::Time& t) {
  // Adding the stored offset and formatting as UTC shows the wall-clock time at saving, whatever
  // the running machine's time zone. An offset of 3600 reads one hour later than UTC.
  std::time_t local = static_cast<std::time_t>(t.unixSeconds + t.offsetSeconds);
  std::tm tm{};
  gmtime_r(&local, &tm);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec);
}

platform::Color Menu::optionColor(bool isCurrent) {
  // The current choice is white; the others are dark gray.
  return isCurrent ? platform::Color::White() : platform::Color::RGBA8(100, 100, 100, 255);
}

void Menu::Draw(platform::Screen& screen) const {
  // A closed menu draws nothing, not even its confirm dialog.
  if (!state.IsOpen()) return;
  drawMenuBox(screen);
  if (state.IsSlotPage())
    drawLoadSaveMenu(screen);
  else if (state.Mode == menustate::MenuMode::Settings)
    drawSettingsMenu(screen);
  if (const auto on = state.Focus.On(state.FocusItems())) util::DrawFocusRing(screen, on->Box);
  // Message is a key into the "menu" texts. It is fitted to the panel's inner width and centered
  // at kMessageY.
  if (!state.Message.empty()) {
    const double room = layout::Pixel(kPanelInner.Right - kPanelInner.Left).ToFloat64();
    drawer::DrawTextCentered(screen, font, FitText(font, util::GetLocalizedText("menu", state.Message), room), 0,
                             layout::Pixel(kPanelInner.Cx()).ToFloat64(), layout::Pixel(kMessageY).ToFloat64(),
                             kWarning);
  }
  // The dialog is drawn last, over everything else.
  if (confirm) confirm->Draw(screen);
}

void Menu::drawMenuBox(platform::Screen& screen) const {
  screen.FillRect(0, 0, layout::ScreenWidth(), layout::ScreenHeight(), platform::Color::RGBA8(0, 0, 0, 150));
  screen.DrawImage(background, panelOption());
  drawAt(screen, xIcon.Current(state.IsXIconHovered(input)), menustate::kXIconBox.Left, menustate::kXIconBox.Top);
}

void Menu::drawLoadSaveMenu(platform::Screen& screen) const {
  using drawer::DrawText;
  // An out-of-range page skips the panel image, but its slots are still drawn.
  if (state.CurrentPage >= 0 && state.CurrentPage < static_cast<int>(slots.size()))
    screen.DrawImage(slots[state.CurrentPage], panelOption());
  DrawText(screen, font, util::GetLocalizedText("day", menustate::ModeName(state.Mode)),
           {0, layout::Pixel(320).ToFloat64(), layout::Pixel(50).ToFloat64()});

  // The focus ring's slot or page button lights up as one under the cursor does.
  const int focused = state.Focus.Index;
  auto rows = layout::MenuSlots();
  for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
    const auto& b = rows[j];
    // Slot numbers are 1-based across pages: page p, row j is p*kSlotsPerPage + j + 1.
    int s = state.CurrentPage * menustate::kSlotsPerPage + j + 1;
    const bool damaged = state.IsSlotDamaged(s);
    // The highlight appears only on a slot that can be acted on: any slot in Save mode, otherwise
    // a valid or damaged one.
    if ((cursorIn(input, b) || focused == j) && (state.Mode == menustate::MenuMode::Save || isSlotValid(s) || damaged))
      screen.DrawImage(slotHovers[j], panelOption());
    double left = layout::Pixel(b.Left + 9).ToFloat64();
    DrawText(screen, font, fmt::format("[{}]", s), {0, left, layout::Pixel(b.Top + 9).ToFloat64()});
    double timeY = layout::Pixel(b.Top + 28).ToFloat64();
    const savedata::Slot* slot = state.Slots ? state.Slots->Find(s) : nullptr;
    // Empty slots, and damaged ones without a save time, show dashes instead of a time.
    if (!slot || (damaged && slot->SavedAt.IsZero())) {
      DrawText(screen, font, "----/--/-- --:--:--", {0, left, timeY});
    } else {
      DrawText(screen, font, formatSavedAt(slot->SavedAt), {0, left, timeY});
    }
    // An empty slot shows only its number and the dashes.
    if (!slot) continue;
    // The right-hand text shares the top line with the slot number.
    const double right = layout::Pixel(b.Right - 9).ToFloat64();
    // The room runs from the end of the number area to the right padding.
    const double room = right - layout::Pixel(b.Left + 9 + kNumberUnits).ToFloat64();
    const double top = layout::Pixel(b.Top + 9).ToFloat64();
    // A damaged slot shows the warning in place of its progress and no survivors.
    if (damaged) {
      DrawText(screen, font, FitText(font, util::GetLocalizedText("menu", "damaged"), room),
               {0, right, top, kWarning, platform::Align::End});
      continue;
    }
    DrawText(screen, font, FitText(font, formatMessageFromProgress(slot->Progress), room),
             {0, right, top, platform::Color::White(), platform::Align::End});
    if (slot->Survivors) drawSurvivors(screen, b, *slot->Survivors);
  }

  auto pages = layout::Pagination();
  for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
    const auto& b = pages[k];
    // Only pages other than the current one light up. The current page's number is drawn in black.
    if ((cursorIn(input, b) || focused == menustate::kSlotsPerPage + k) && k != state.CurrentPage) screen.DrawImage(pageHovers[k], panelOption());
    auto color = k == state.CurrentPage ? platform::Color::Black() : platform::Color::White();
    drawer::DrawTextCentered(screen, font, std::to_string(k + 1), 0, layout::Pixelf(b.Cx()).ToFloat64(),
                             layout::Pixelf((b.Top + b.Bottom) / 2.0).ToFloat64(), color);
  }
}

void Menu::drawSurvivors(platform::Screen& screen, const layout::Box& b,
                         const std::vector<savedata::Survivor>& survivors) const {
  // A slot's list could be of any length; a game has a handful.
  int n = std::min(static_cast<int>(survivors.size()), kMaxSquares);
  if (n == 0) return;
  double s = layout::Scale();
  int w = layout::Pixel(10).ToInt();
  int g = layout::Pixel(3).ToInt();
  // The squares are right-aligned 9 units inside the box. Three squares, for example, take 3w +
  // 2g.
  int x0 = b.Right.ToInt() - (w * n + g * (n - 1)) - layout::Pixel(9).ToInt();
  // The row lies 31 units below the slot's top, scaled to screen pixels.
  double y = (b.Top + 31) * s;
  for (int k = 0; k < n; ++k) {
    int x = x0 + k * (w + g);
    auto color = resource::GetFace(survivors[k].ID).Color.ToColor();
    // Present survivors get a filled square and absent ones an outline, both 10 units scaled.
    if (survivors[k].IsPresent)
      screen.FillRect(x - 3, y, 10 * s, 10 * s, color);
    else
      screen.StrokeRect(x - 2, y + 1, 10 * s - 1, 10 * s - 1, 1, color);
  }
}

void Menu::drawSettingsMenu(platform::Screen& screen) const {
  using drawer::DrawText;
  using platform::Align;
  using settings::Row;
  // The settings copied in the last Update, not the live ones.
  const auto& cur = shownSettings;
  // The readouts of the rows the panel's image has none for.
  screen.DrawImage(settingsRows, panelOption());
  DrawText(screen, font, util::GetLocalizedText("day", "settings"),
           {0, layout::Pixel(320).ToFloat64(), layout::Pixel(50).ToFloat64()});
  const auto rows = layout::SettingsRows();
  auto rowCy = [&](Row row) {
    // Row values start at 1, so row r uses rows[r - 1].
    const auto& b = rows[static_cast<int>(row) - 1];
    return layout::Pixelf((b.Top + b.Bottom) / 2.0).ToFloat64();
  };

  for (const auto& r : settings::AllRowTexts()) {
    DrawText(screen, font, util::GetLocalizedText("settings", r.Label),
             {0, layout::Pixel(340).ToFloat64(), rowCy(r.Row), platform::Color::White(), Align::Start, Align::Center});
    // Rows without choices, such as the volumes, get only their label here; their numbers are
    // drawn after the loop.
    if (r.Choices.empty()) continue;
    std::vector<std::string> texts;
    for (const auto& k : r.Choices) texts.push_back(util::GetLocalizedText("settings", k));
    const auto current = settings::CurrentChoice(cur, r.Row);
    // The current choice is matched by its localized text, so choices sharing a text all show as
    // current.
    const auto& currentText = current.empty() ? std::string() : util::GetLocalizedText("settings", current);
    auto boxes = layout::SettingsOptions(r.Row, texts);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      bool isCurrent = !current.empty() && texts[i] == currentText;
      DrawText(screen, font, texts[i],
               {0, static_cast<double>(boxes[i].Left), static_cast<double>(boxes[i].Cy()), optionColor(isCurrent),
                Align::Start, Align::Center});
    }
  }
  drawer::DrawTextCentered(screen, font, std::to_string(cur.MusicVolume), 0, layout::Pixel(530).ToFloat64(),
                           rowCy(Row::MusicVolume));
  drawer::DrawTextCentered(screen, font, std::to_string(cur.FXVolume), 0, layout::Pixel(530).ToFloat64(),
                           rowCy(Row::FXVolume));

  auto [hoveredRow, hoveredLeft] = state.GetHoveredSettingsArrow(input);
  auto arrows = layout::SettingsArrowIcons();
  for (int i = 0; i < static_cast<int>(arrows.size()); ++i) {
    // Arrow pair i belongs to row i + 1.
    const auto row = static_cast<Row>(i + 1);
    // While fullscreen, the window size arrows never light.
    bool rowLocked = row == Row::WindowSize && cur.Fullscreen;
    bool leftLit = !rowLocked && hoveredRow == row && hoveredLeft;
    bool rightLit = !rowLocked && hoveredRow == row && !hoveredLeft;
    drawAt(screen, leftIcon.Current(leftLit), arrows[i].Left.Left, arrows[i].Left.Top);
    drawAt(screen, rightIcon.Current(rightLit), arrows[i].Right.Left, arrows[i].Right.Top);
  }
}

}  // namespace game::menudrawer
