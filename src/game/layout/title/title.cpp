/*
 * Gives the title screen's boxes in screen pixels. Each resolution has its own constants, and any
 * resolution not matched falls back to the 1920x1080 values. The command boxes get their widths
 * from their localized texts, so they are recomputed on every call.
 */
#include "game/layout/title/title.h"

#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"

namespace game::layout::title {

namespace {

struct CommandGrid {
  int x0, x1;
  int row1Top, row1Bottom, row2Top, row2Bottom;
};

CommandGrid grid() {
  auto r = CurrentResolution();
  if (r == k1280x720) return {330, 390, 268, 292, 316, 340};
  if (r == k2560x1440) return {660, 780, 536, 584, 632, 680};
  // Any resolution other than the two above uses these 1920x1080 values.
  return {610, 685, 404, 440, 476, 512};
}

// Width of a command's text: half the font size per display column.
int textWidth(const char* key) {
  // Example: a font size of 24 and a text 4 display columns wide give 24 * 4 / 2 = 48 pixels.
  int size = util::fontutil::Size(1);
  return size * util::fontutil::StringWidth(util::GetLocalizedText("title", key)) / 2;
}

}  // namespace

Box Title() {
  auto r = CurrentResolution();
  if (r == k1280x720) return {50, 266, 280, 346};
  if (r == k2560x1440) return {100, 532, 560, 692};
  return {75, 380, 535, 540};
}

std::map<LaunchMenuItem, Box> LaunchMenu() {
  auto g = grid();
  int start = textWidth("start"), cont = textWidth("continue");
  int sett = textWidth("settings"), exit = textWidth("exit");
  // The second column starts at x1 plus the first text's width. At 1920x1080, with "start" 48
  // wide, "start" spans 610 to 658 and "continue" begins at 685 + 48 = 733.
  return {
      {"start", {g.x0, g.row1Top, g.x0 + start, g.row1Bottom}},
      {"continue", {g.x1 + start, g.row1Top, g.x1 + start + cont, g.row1Bottom}},
      {"settings", {g.x0, g.row2Top, g.x0 + sett, g.row2Bottom}},
      {"exit", {g.x1 + sett, g.row2Top, g.x1 + sett + exit, g.row2Bottom}},
  };
}

// Unlike the rest of this file, this box is on the 960-unit grid. The buttons are 80 units apart
// and 50 units tall.
layout::Box LanguageBox(int i) { return {405, 180 + 80 * i, 555, 230 + 80 * i}; }

double LogoScale() { return CurrentResolution() == k1280x720 ? 0.5 : 1; }

Logo GameLogo(int offsetY) {
  double scale = LogoScale();
  // At 1280x720 the scale is 0.5, so half = 460 * 0.5 * 0.5 = 115. The centre is half the screen
  // width, 640, so the box spans 525 to 755.
  int half = static_cast<int>(460 * scale * 0.5);
  int cx = Pixel(960).ToInt() / 2;
  IntBox b;
  b.Left = cx - half;
  // offsetY is in screen pixels, and the 30 units are converted before they are added.
  b.Top = offsetY + Pixel(30).ToInt();
  b.Right = cx + half;
  b.Bottom = b.Top + static_cast<int>(160 * scale);
  return {b, scale};
}

}  // namespace game::layout::title
