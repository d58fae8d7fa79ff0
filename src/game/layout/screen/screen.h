#pragma once
// The screen the game draws on and the two logical grids laid over it.
//
// The resolution is one of three sizes, read from the settings' text once
// per change. Positions are given on a grid 960 units wide (the day screen,
// the menu window, the confirmation dialog, most of the front end: `Pixel`,
// `Box`) or 320 units wide (the night and the full-screen pictures, whose
// art is 320 x 180), and turned into screen pixels only where they are used.
#include <string_view>

#include "game/constant/constant.h"
#include "platform/graphics.h"

namespace game::layout {

struct Resolution {
  int Width = 1920;
  int Height = 1080;
  bool operator==(const Resolution&) const = default;
};

constexpr Resolution ResolutionOf(const constant::ScreenSize& s) { return {s.Width, s.Height}; }

// The sizes of constant::AllScreenSizes the layouts tell apart (a name not
// in the list does not compile).
inline constexpr Resolution k1280x720 = ResolutionOf(*constant::FindScreenSize("1280x720"));
inline constexpr Resolution k1920x1080 = ResolutionOf(*constant::FindScreenSize("1920x1080"));
inline constexpr Resolution k2560x1440 = ResolutionOf(*constant::FindScreenSize("2560x1440"));

// One of constant::AllScreenSizes; any other text counts as the default.
Resolution ParseResolution(std::string_view text);
// The settings' current resolution.
Resolution CurrentResolution();
int ScreenWidth();
int ScreenHeight();

// A logical grid `Units` wide over the width of the current resolution;
// vertical lengths use the same scale.
struct Grid {
  int Units;

  // Screen pixels per unit: W / Units.
  double Scale() const;
  // v units in screen pixels, v * W / Units (so exact halves stay exact).
  double ToScreen(double v) const;
  // The nearest screen pixel, halves away from zero.
  int Round(double v) const;
  // Draw options scaled by Scale(); callers add translations in screen pixels.
  platform::DrawOptions Option() const;
};

// The day layout's grid (scale 4/3, 2 or 8/3).
inline constexpr Grid kDayGrid{960};
// The night layout's grid, also the full-screen pictures' (scale 4, 6 or 8).
inline constexpr Grid kNightGrid{320};

// Screen pixels per unit of the 960-unit grid.
double Scale();
// Draw options scaled for the 960-unit grid.
platform::DrawOptions Option();

// A length or coordinate on a grid; behaves as an int.
template <const Grid& G>
struct GridPixel {
  int value = 0;
  constexpr GridPixel() = default;
  constexpr GridPixel(int v) : value(v) {}
  constexpr operator int() const { return value; }
  double ToFloat64() const { return G.ToScreen(value); }
  // Nearest screen pixel, halves away from zero.
  int ToInt() const { return G.Round(value); }
};

// Fractional units of a grid.
template <const Grid& G>
struct GridPixelf {
  double value = 0;
  constexpr GridPixelf() = default;
  constexpr GridPixelf(double v) : value(v) {}
  constexpr operator double() const { return value; }
  double ToFloat64() const { return G.ToScreen(value); }
  int ToInt() const { return G.Round(value); }
};

// Lengths on the 960-unit grid.
using Pixel = GridPixel<kDayGrid>;
using Pixelf = GridPixelf<kDayGrid>;

// A rectangle on the 960-unit grid; Right and Bottom belong to it.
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

}  // namespace game::layout
