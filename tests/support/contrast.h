#pragma once
// Contrast of two sRGB colours as the WCAG ratio of their relative
// luminances: 1 (the same) to 21 (black and white).
#include <algorithm>
#include <array>
#include <cmath>

namespace testsupport::contrast {

// An 8-bit sRGB channel in linear light (a table: checks run it over every
// pixel of many frames).
inline double Linear(int c) {
  static const auto table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      double v = i / 255.0;
      t[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table[static_cast<std::size_t>(std::clamp(c, 0, 255))];
}
inline double Luminance(int r, int g, int b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
inline double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace testsupport::contrast
