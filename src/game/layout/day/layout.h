#pragma once
// The day screen, menu window and confirmation dialog are laid out on a
// 960 x 540 grid of logical units, turned into screen pixels of the current
// resolution only where they are used.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/settings/settings.h"
#include "platform/graphics.h"

namespace game::layout {

// Screen pixels per logical unit: the resolution's width / 960 (4/3, 2 or 8/3).
double Scale();

// A length or coordinate in logical units; behaves as an int.
struct Pixel {
  int value = 0;
  constexpr Pixel() = default;
  constexpr Pixel(int v) : value(v) {}
  constexpr operator int() const { return value; }
  double ToFloat64() const;
  // Nearest screen pixel, halves away from zero.
  int ToInt() const;
};

// Fractional logical units.
struct Pixelf {
  double value = 0;
  constexpr Pixelf() = default;
  constexpr Pixelf(double v) : value(v) {}
  constexpr operator double() const { return value; }
  double ToFloat64() const;
  int ToInt() const;
};

// A rectangle in logical units; Right and Bottom belong to it.
struct Box {
  Pixel Left, Top, Right, Bottom;

  Pixel Cx() const { return (Left + Right) / 2; }
  Pixel Cy() const { return (Top + Bottom) / 2; }
  Pixel Width() const { return Right - Left; }
  Pixel Height() const { return Bottom - Top; }
  // x, y in screen pixels; all four edges are inside.
  bool Contains(int x, int y) const;
  bool operator==(const Box&) const = default;
};

// A rectangle already in screen pixels.
struct IntBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Cy() const { return (Top + Bottom) / 2; }
  bool operator==(const IntBox&) const = default;
};

// The two arrow buttons of one settings row.
struct SettingsArrowIcon {
  Box Left, Right;
};

using HeaderNav = std::string;     // "save", "load", "settings", "quit"
using ConfirmOption = std::string;  // "yes", "no"

struct FooterIcon {
  std::string Name;  // "skip", "backlog"
  layout::Box Box;
};

// Draw options scaled to the current resolution; add translations in screen pixels.
platform::DrawOptions Option();

std::vector<Box> MenuSlots();
std::vector<Box> Pagination();
std::map<HeaderNav, Box> HeaderNavs();
std::vector<FooterIcon> FooterIcons();
std::map<ConfirmOption, Box> ConfirmOptions();
std::vector<SettingsArrowIcon> SettingsArrowIcons();
// Boxes of the choice texts of a settings row (1-based).
std::vector<IntBox> SettingsOptions(settings::Row row, const std::vector<std::string>& localizedTexts);
// A row of short texts centred on x = 530 within the box's height.
std::vector<IntBox> optionTexts(const Box& box, const std::vector<std::string>& texts);
// Left edge of the i-th of n characters on the day screen (drawn with top y = 40).
Pixel CharacterLeftX(int n, int i);

struct Logo {
  IntBox Box;
  double Scale = 1;
};
// Box and draw scale of the game logo, offsetY screen pixels down.
Logo GameLogo(int offsetY);

}  // namespace game::layout
