#include "game/layout/day/layout.h"

#include <cmath>

#include "base/errors.h"
#include "game/util/fontutil/fontutil.h"

namespace game::layout {

namespace {
// Computing v * W / 960 rather than v * (W / 960) keeps exact halves exact.
double toScreen(double v) { return v * settings::Width(settings::Current.Resolution) / 960.0; }
}  // namespace

double Scale() { return settings::Width(settings::Current.Resolution) / 960.0; }

double Pixel::ToFloat64() const { return toScreen(value); }
int Pixel::ToInt() const { return static_cast<int>(std::lround(toScreen(value))); }
double Pixelf::ToFloat64() const { return toScreen(value); }
int Pixelf::ToInt() const { return static_cast<int>(std::lround(toScreen(value))); }

bool Box::Contains(int x, int y) const {
  return Left.ToInt() <= x && x <= Right.ToInt() && Top.ToInt() <= y && y <= Bottom.ToInt();
}

platform::DrawOptions Option() {
  platform::DrawOptions o;
  o.geo.Scale(Scale(), Scale());
  return o;
}

std::vector<Box> MenuSlots() {
  std::vector<Box> out;
  for (int i = 0; i < 5; ++i) out.push_back({320, 80 + 53 * i, 640, 133 + 53 * i});
  return out;
}

std::vector<Box> Pagination() {
  std::vector<Box> out;
  for (int i = 0; i < 6; ++i) out.push_back({320 + 55 * i, 365, 365 + 55 * i, 397});
  return out;
}

std::map<HeaderNav, Box> HeaderNavs() {
  return {{"save", {840, 8, 899, 28}},
          {"load", {900, 8, 950, 28}},
          {"settings", {840, 32, 899, 52}},
          {"quit", {900, 32, 950, 52}}};
}

std::vector<FooterIcon> FooterIcons() { return {{"skip", {921, 470, 942, 491}}, {"backlog", {921, 501, 942, 522}}}; }

std::map<ConfirmOption, Box> ConfirmOptions() { return {{"yes", {225, 245, 375, 295}}, {"no", {585, 245, 735, 295}}}; }

std::vector<SettingsArrowIcon> SettingsArrowIcons() {
  std::vector<SettingsArrowIcon> out;
  auto slots = MenuSlots();
  for (int i = 0; i < 4; ++i) {
    int cy = slots[i].Cy();
    out.push_back({{430, cy - 7, 444, cy + 7}, {616, cy - 7, 630, cy + 7}});
  }
  return out;
}

std::vector<IntBox> optionTexts(const Box& box, const std::vector<std::string>& texts) {
  std::vector<int> widths;
  int gap = Pixel(8).ToInt();
  int total = 0;
  for (const auto& t : texts) {
    widths.push_back(util::fontutil::Size(0) * util::fontutil::StringWidth(t) / 2);
    total += widths.back();
  }
  if (!texts.empty()) total += gap * static_cast<int>(texts.size() - 1);
  int x = Pixel(530).ToInt() - total / 2;
  std::vector<IntBox> out;
  for (int w : widths) {
    out.push_back({x, box.Top.ToInt(), x + w, box.Bottom.ToInt()});
    x += w + gap;
  }
  return out;
}

std::vector<IntBox> SettingsOptions(settings::Row row, const std::vector<std::string>& localizedTexts) {
  auto slots = MenuSlots();
  if (row < 1 || row > static_cast<int>(slots.size())) util::Panic("unreachable");
  return optionTexts(slots[row - 1], localizedTexts);
}

Pixel CharacterLeftX(int n, int i) {
  if (n == 1) return 280;
  if (n == 2) return i == 0 ? 120 : 440;
  return 0;
}

Logo GameLogo(int offsetY) {
  double scale = settings::Current.Resolution == "1280x720" ? 0.5 : 1;
  int half = static_cast<int>(460 * scale * 0.5);
  int cx = Pixel(960).ToInt() / 2;
  IntBox b;
  b.Left = cx - half;
  b.Top = offsetY + Pixel(30).ToInt();
  b.Right = cx + half;
  b.Bottom = b.Top + static_cast<int>(160 * scale);
  return {b, scale};
}

}  // namespace game::layout
