#pragma once
// Contrast of two sRGB colours as the WCAG ratio of their relative
// luminances: 1 (the same) to 21 (black and white).
#include <algorithm>
#include <cmath>

namespace testsupport::contrast {

inline double Linear(int c) {
  double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double Luminance(int r, int g, int b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
inline double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace testsupport::contrast
