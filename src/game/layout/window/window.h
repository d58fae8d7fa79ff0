#pragma once
// The boxes of the menu window and the confirmation dialog, on the 960-unit
// grid. Every scene that embeds the two windows shares them.
#include <map>
#include <string>
#include <vector>

#include "game/layout/screen/screen.h"
#include "game/settings/settings.h"
#include "game/util/focus.h"

namespace game::layout {

using ConfirmOption = std::string;  // "yes", "no"

// The two arrow buttons of one settings row.
struct SettingsArrowIcon {
  Box Left, Right;
};

// A box of the 960-unit grid in screen pixels, as Box::Contains sees it:
// where the focus ring goes.
inline util::FocusBox ToFocus(const Box& b) { return {b.Left.ToInt(), b.Top.ToInt(), b.Right.ToInt(), b.Bottom.ToInt()}; }

// The five slot rows of the menu window; neighbours share an edge.
std::vector<Box> MenuSlots();
// The six page buttons of the save and load pages.
std::vector<Box> Pagination();
// The two buttons of the confirmation dialog.
std::map<ConfirmOption, Box> ConfirmOptions();
// The rows of the settings page, one per settings::Row from the top: the
// menu's slot rows, and one more of the same height below them.
std::vector<Box> SettingsRows();
// The arrow pairs of the settings rows.
std::vector<SettingsArrowIcon> SettingsArrowIcons();
// Where a settings row shows its value: the dark readout between the arrows
// (the panel's image has those of the first four rows).
Box SettingsReadout(settings::Row row);
// Boxes of the choice texts of a settings row (1-based).
std::vector<IntBox> SettingsOptions(settings::Row row, const std::vector<std::string>& localizedTexts);
// A row of short texts centred on x = 530 within the box's height.
std::vector<IntBox> optionTexts(const Box& box, const std::vector<std::string>& texts);

}  // namespace game::layout
