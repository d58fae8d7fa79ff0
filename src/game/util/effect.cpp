/*
 * Moves an offset along a path of nodes, one span after another, by a tick count, and tests
 * whether two rectangles overlap.
 */
#include "game/util/effect.h"

#include <cmath>

#include "base/errors.h"

namespace util {

SlideEffect NewSlideEffect(std::vector<SlideNode> nodes) {
  if (nodes.empty()) Panic("slide effect with no nodes");
  SlideEffect e;
  for (const auto& n : nodes) e.totalDuration += n.Duration;
  e.nodes = std::move(nodes);
  return e;
}

std::pair<int, int> SlideEffect::currentPosition() const {
  int c = count;
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    const SlideNode& a = nodes[i];
    if (c < a.Duration) {
      const SlideNode& b = nodes[i + 1];
      // Linear interpolation truncated by integer division: from (0,0) to (10,0) over 4 ticks,
      // tick 1 gives 10*1/4 = 2. A node of Duration 0 is skipped.
      return {a.StartX + (b.StartX - a.StartX) * c / a.Duration, a.StartY + (b.StartY - a.StartY) * c / a.Duration};
    }
    c -= a.Duration;
  }
  if (nodes.empty()) return {0, 0};
  // Past the total duration the path rests on the last node.
  return {nodes.back().StartX, nodes.back().StartY};
}

void SlideEffect::Apply(platform::DrawOptions& opts) const {
  auto [x, y] = currentPosition();
  opts.geo.Translate(x, y);
}

bool IsRectCollided(const Rectangle& a, const Rectangle& b) {
  return std::abs(a.CenterX() - b.CenterX()) < (a.Width() + b.Width()) / 2.0 &&
         std::abs(a.CenterY() - b.CenterY()) < (a.Height() + b.Height()) / 2.0;
}

}  // namespace util
