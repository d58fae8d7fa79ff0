#pragma once
// The keyboard's focus: a list of boxes the player can reach with the arrow
// keys and Tab, and the ring drawn around the one in focus. The state keeps
// which entry has the focus as a plain value; the drawer draws the ring.
#include <vector>

#include "game/layout/screen/screen.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace util {

// How a key moves the focus.
enum class FocusStep { None, Next, Previous, Up, Down, Left, Right };

// Tab (Shift+Tab goes back) and the arrow keys, on the update they go down.
FocusStep FocusStepOf(const platform::InputSnapshot& in);

// The boxes the focus can rest on, in reading order.
struct FocusList {
  std::vector<game::layout::Box> Boxes;

  // Where the focus goes from entry `from` (-1 for none): Next and Previous
  // run through the list and wrap around; a direction goes to the nearest box
  // whose centre lies that way and stays put when there is none. From none,
  // every step lands on the first entry (Previous on the last). -1 for an
  // empty list.
  int Move(int from, FocusStep step) const;
};

// The ring around a box of the 960-unit grid: a light line with a dark edge
// outside the box, readable on light and dark art alike.
void DrawFocusRing(platform::Screen& screen, const game::layout::Box& box);

}  // namespace util
