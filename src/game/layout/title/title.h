#pragma once
// The title screen's boxes, in screen pixels of the current resolution. The
// command boxes follow the width of their localized texts.
#include <map>
#include <string>

namespace game::layout::title {

struct Box {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  // All four edges are inside.
  bool Contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
  int Cx() const { return (Left + Right) / 2; }
  int Cy() const { return (Top + Bottom) / 2; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const Box&) const = default;
};

using LaunchMenuItem = std::string;  // "start", "continue", "settings", "exit"

// The game logo's box.
Box Title();
// The box of each command, recomputed from the current resolution and texts.
std::map<LaunchMenuItem, Box> LaunchMenu();

}  // namespace game::layout::title
