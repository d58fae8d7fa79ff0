#pragma once
// The day screen's boxes on the 960 x 540 grid of logical units (the units
// themselves and their conversion are in layout/screen, the menu window's
// and the confirmation dialog's boxes in layout/window).
#include <map>
#include <string>
#include <vector>

#include "game/layout/screen/screen.h"
#include "game/layout/window/window.h"

namespace game::layout {

using HeaderNav = std::string;  // "save", "load", "settings", "quit"

struct FooterIcon {
  std::string Name;  // "skip", "backlog"
  layout::Box Box;
};

// The history window's panel and the close box in its corner.
inline constexpr Box kBacklogPanel{117, 0, 842, 540};
inline constexpr Box kBacklogCloseBox{797, 500, 818, 521};

// Wrap widths of the dialogue in columns: the large box of the open phase,
// and the normal box, which the history uses as well.
inline constexpr int kOpenDialogueColumns = 44;
inline constexpr int kDialogueColumns = 56;
// The dialogue takes the large box in the open phase while the history is closed.
constexpr bool IsLargeDialogue(bool isOpen, bool isBacklog) { return isOpen && !isBacklog; }

std::map<HeaderNav, Box> HeaderNavs();
std::vector<FooterIcon> FooterIcons();
// Left edge of the i-th of n characters on the day screen (drawn with top y = 40).
Pixel CharacterLeftX(int n, int i);

}  // namespace game::layout
