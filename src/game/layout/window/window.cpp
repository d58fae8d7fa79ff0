/*
 * Lays out the menu window and the confirmation dialog on the 960-unit grid from fixed constants.
 * The settings rows reuse the menu's 53-unit row pitch. The arrows and readouts sit on the
 * vertical centre of each row. optionTexts turns a row of localized choices into screen-pixel
 * boxes centred on x = 530.
 */
#include "game/layout/window/window.h"

#include "base/errors.h"
#include "game/util/fontutil/fontutil.h"

namespace game::layout {

std::vector<Box> MenuSlots() {
  std::vector<Box> out;
  // Slot i spans 80 + 53i to 133 + 53i. Slot 0 ends at 133, where slot 1 begins.
  for (int i = 0; i < 5; ++i) out.push_back({320, 80 + 53 * i, 640, 133 + 53 * i});
  return out;
}

std::vector<Box> Pagination() {
  std::vector<Box> out;
  // Each page button is 45 units wide on a 55-unit stride, which leaves a 10-unit gap between
  // buttons.
  for (int i = 0; i < 6; ++i) out.push_back({320 + 55 * i, 365, 365 + 55 * i, 397});
  return out;
}

std::map<ConfirmOption, Box> ConfirmOptions() { return {{"yes", {225, 245, 375, 295}}, {"no", {585, 245, 735, 295}}}; }

std::vector<Box> SettingsRows() {
  std::vector<Box> out;
  for (int i = 0; i < settings::kRows; ++i) out.push_back({320, 80 + 53 * i, 640, 133 + 53 * i});
  return out;
}

std::vector<SettingsArrowIcon> SettingsArrowIcons() {
  std::vector<SettingsArrowIcon> out;
  for (const auto& row : SettingsRows()) {
    int cy = row.Cy();
    // Each arrow is a 14-unit square centred on the row's middle, one at each end of the readout.
    out.push_back({{430, cy - 7, 444, cy + 7}, {616, cy - 7, 630, cy + 7}});
  }
  return out;
}

Box SettingsReadout(settings::Row row) {
  // Rows are 1-based. An index outside the settings rows panics.
  const int i = static_cast<int>(row) - 1;
  if (i < 0 || i >= settings::kRows) util::Panic("unreachable");
  const int cy = SettingsRows()[i].Cy();
  return {447, cy - 11, 613, cy + 12};
}

std::vector<IntBox> optionTexts(const Box& box, const std::vector<std::string>& texts) {
  std::vector<int> widths;
  int gap = Pixel(8).ToInt();
  int total = 0;
  for (const auto& t : texts) {
    // Each width is in screen pixels: half the size-0 font size per display column.
    widths.push_back(util::fontutil::Size(0) * util::fontutil::StringWidth(t) / 2);
    total += widths.back();
  }
  // Gaps go only between texts. An empty list gives a total of 0 and no boxes.
  if (!texts.empty()) total += gap * static_cast<int>(texts.size() - 1);
  // At a width of 1920 the gap is 16 pixels. Widths 40 and 60 give a total of 116, so the first
  // text starts at 1060 - 58 = 1002.
  int x = Pixel(530).ToInt() - total / 2;
  std::vector<IntBox> out;
  for (int w : widths) {
    // Each box takes its height from the row's edges, rounded to screen pixels.
    out.push_back({x, box.Top.ToInt(), x + w, box.Bottom.ToInt()});
    x += w + gap;
  }
  return out;
}

std::vector<IntBox> SettingsOptions(settings::Row row, const std::vector<std::string>& localizedTexts) {
  auto slots = SettingsRows();
  const int i = static_cast<int>(row) - 1;
  if (i < 0 || i >= static_cast<int>(slots.size())) util::Panic("unreachable");
  return optionTexts(slots[i], localizedTexts);
}

}  // namespace game::layout
