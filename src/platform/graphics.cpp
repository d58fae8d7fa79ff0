/*
 * Draws a rectangle outline as four filled rectangles on whole pixels, the default for Screen
 * backends.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Screen::StrokeRect(double x, double y, double w, double h, double width, Color c) {
  auto snap = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  int x0 = snap(x), y0 = snap(y), x1 = snap(x + w), y1 = snap(y + h);
  // Stroke width is at least 1 and at most half of each side, rounded up: corners 0 and 5 allow (5
  // - 0 + 1) / 2 = 3.
  int sw = std::min({std::max(1, snap(width)), (x1 - x0 + 1) / 2, (y1 - y0 + 1) / 2});
  if (sw <= 0) return;
  FillRect(x0, y0, x1 - x0, sw, c);                     // top
  FillRect(x0, y1 - sw, x1 - x0, sw, c);                // bottom
  FillRect(x0, y0 + sw, sw, y1 - y0 - 2 * sw, c);       // left
  FillRect(x1 - sw, y0 + sw, sw, y1 - y0 - 2 * sw, c);  // right
}

}  // namespace platform
