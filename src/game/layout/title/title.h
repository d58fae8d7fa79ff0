#pragma once
// The front end's boxes: the title screen's, in screen pixels of the current
// resolution (the command boxes follow the width of their localized texts),
// the launch menu's language buttons and the game logo of the demo end.
#include <map>
#include <string>

#include "game/layout/screen/screen.h"
#include "game/util/focus.h"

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

// The box as the focus ring takes it.
inline util::FocusBox ToFocus(const Box& b) { return {b.Left, b.Top, b.Right, b.Bottom}; }

using LaunchMenuItem = std::string;  // "start", "continue", "settings", "exit"

// The game logo's box.
Box Title();
// The box of each command, recomputed from the current resolution and texts.
std::map<LaunchMenuItem, Box> LaunchMenu();

// The i-th language button of the launch menu (order of constant::AllLanguages),
// 150 x 50 units on the 960-unit grid.
layout::Box LanguageBox(int i);

struct Logo {
  IntBox Box;
  double Scale = 1;
};
// Box and draw scale of the game logo on the demo end, offsetY screen pixels down.
Logo GameLogo(int offsetY);
// The title logo's draw scale: half size at 1280x720, so that it keeps its
// pixel size from 1920x1080 up.
double LogoScale();

}  // namespace game::layout::title
