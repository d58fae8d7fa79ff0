#pragma once
// The keyboard's focus: a list of boxes the player reaches with Tab (Shift+Tab
// backwards) and the arrow keys, and the ring drawn around the one in focus.
// States keep which entry has the focus as a plain value; drawers draw the
// ring. The ring shows only once a key placed it, so a mouse player sees
// nothing new.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/layout/screen/screen.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace util {

// How a key moves the focus.
enum class FocusStep { None, Next, Previous, Up, Down, Left, Right };

// Tab (Shift+Tab goes back) and the arrow keys, on the update they go down.
FocusStep FocusStepOf(const platform::InputSnapshot& in);

// Where the focus goes from entry `from` (-1 for none) among `n` entries whose
// centres `centre(i)` gives: Next and Previous run through them and wrap
// around; an arrow goes to the nearest entry whose centre lies that way (more
// that way than across it) and stays put when there is none. From none, every
// step lands on the first entry (Previous on the last). -1 for none at all.
int StepFocus(int n, int from, FocusStep step, const std::vector<std::pair<long, long>>& centres);

// A box in screen pixels; Right and Bottom belong to it.
struct FocusBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const FocusBox&) const = default;
};

// The boxes of the 960-unit grid the focus can rest on, in reading order (the
// day and the night, whose targets come from the layout).
struct FocusList {
  std::vector<game::layout::Box> Boxes;
  int Move(int from, FocusStep step) const;
};

// One thing a window's ring can rest on: its name in events ("start",
// "slot 3") and its box on screen.
struct FocusItem {
  std::string Name;
  FocusBox Box;
};
int StepFocus(const std::vector<FocusItem>& items, int current, FocusStep step);

// Return or Enter went down on this update.
inline bool ActivatePressed(const platform::InputSnapshot& in) { return in.KeyJustPressed(platform::Key::Enter); }
// Esc went down on this update.
inline bool BackPressed(const platform::InputSnapshot& in) { return in.KeyJustPressed(platform::Key::Escape); }

// The ring of one window: a plain value kept in the window's state. Moving
// the mouse takes it away again.
struct Focus {
  int Index = -1;                  // the item the ring is on, -1 for no ring
  int pointerX = 0, pointerY = 0;  // where the pointer was when a key last moved the ring

  bool Shown() const { return Index >= 0; }
  void Clear() { Index = -1; }
  // The ring's item, or nullopt for no ring (or an index past the list).
  std::optional<FocusItem> On(const std::vector<FocusItem>& items) const;

  // Takes the ring away once the pointer has moved since a key placed it.
  void FollowPointer(const platform::InputSnapshot& in);
  // Moves the ring over `items` (StepFocus). When it moved, says so as the
  // event "focus <where> <item name>" and returns true.
  bool Move(const platform::InputSnapshot& in, FocusStep step, const std::vector<FocusItem>& items,
            std::string_view where);
};

// The ring around a box, a little outside it: a light line edged in dark on
// both sides, so it reads over bright and dark art alike.
void DrawFocusRing(platform::Screen& screen, const FocusBox& box);
void DrawFocusRing(platform::Screen& screen, const game::layout::Box& box);

}  // namespace util
