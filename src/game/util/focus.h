#pragma once
// The keyboard's focus over a window's buttons: a list of named boxes, a ring
// on one of them moved by Tab (Shift+Tab backwards) and the arrow keys, and
// the drawing of that ring. The ring shows only once a key placed it, so a
// mouse player sees nothing new; moving the mouse takes it away again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"

namespace util {

// A box in screen pixels; Right and Bottom belong to it.
struct FocusBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const FocusBox&) const = default;
};

// One thing the ring can rest on: its name in events ("start", "slot 3") and its box.
struct FocusItem {
  std::string Name;
  FocusBox Box;
};

enum class FocusMove { None, Next, Previous, Up, Down, Left, Right };

// The move asked by the keys that went down on this update: Tab (with Shift
// held: backwards), then the arrows; None for none.
FocusMove FocusMoveOf(const platform::InputSnapshot& in);

// The index the ring goes to from `current` (-1: no ring). With no ring any
// move lands on the first item (Previous: the last). Next and Previous wrap
// around; an arrow goes to the nearest box whose centre lies that way (more
// that way than across it), and stays when there is none.
int StepFocus(const std::vector<FocusItem>& items, int current, FocusMove move);

// Return or Enter went down on this update.
inline bool ActivatePressed(const platform::InputSnapshot& in) { return in.KeyJustPressed(platform::Key::Enter); }
// Esc went down on this update.
inline bool BackPressed(const platform::InputSnapshot& in) { return in.KeyJustPressed(platform::Key::Escape); }

// The ring of one window: a plain value kept in the window's state.
struct Focus {
  int Index = -1;  // the item the ring is on, -1 for no ring
  int pointerX = 0, pointerY = 0;  // where the pointer was when a key last moved the ring

  bool Shown() const { return Index >= 0; }
  void Clear() { Index = -1; }
  // The ring's item, or nullopt for no ring (or an index past the list).
  std::optional<FocusItem> On(const std::vector<FocusItem>& items) const;

  // Takes the ring away once the pointer has moved since a key placed it.
  void FollowPointer(const platform::InputSnapshot& in);
  // Moves the ring over `items` (StepFocus). When it moved, says so as the
  // event "focus <where> <item name>" and returns true.
  bool Move(const platform::InputSnapshot& in, FocusMove move, const std::vector<FocusItem>& items,
            std::string_view where);
};

// The ring around a box, a little outside it: a light line edged in dark on both sides,
// so it reads over bright and dark art alike.
void DrawFocusRing(platform::Screen& screen, const FocusBox& box);

}  // namespace util
