#pragma once
// Small drawing helpers shared by the drawers: the slide effect (a
// piecewise-linear offset path), rectangle overlap and (from fade.h) the
// full-screen fades.
#include <utility>
#include <vector>

#include "game/util/fade.h"
#include "game/util/tick.h"
#include "platform/graphics.h"

namespace util {

struct SlideNode {
  int StartX = 0;
  int StartY = 0;
  int Duration = 0;  // ticks to reach the next node
};

class SlideEffect {
 public:
  void Update() { ++count; }
  void Init() { count = 0; }
  bool Over() const { return count >= totalDuration; }
  // Adds the current position to the options' translation, unscaled: the
  // caller picks the unit by where in its transform it calls this.
  void Apply(platform::DrawOptions& opts) const;
  std::pair<int, int> currentPosition() const;
  int Count() const { return count; }

 private:
  friend SlideEffect NewSlideEffect(std::vector<SlideNode> nodes);

  int count = 0;
  std::vector<SlideNode> nodes;
  int totalDuration = 0;
};

// At least one node; an empty path is a fault.
SlideEffect NewSlideEffect(std::vector<SlideNode> nodes);

struct Rectangle {
  int Top = 0, Bottom = 0, Left = 0, Right = 0;

  double CenterX() const { return (Left + Right) / 2.0; }
  double CenterY() const { return (Top + Bottom) / 2.0; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Strict overlap: rectangles that only share an edge do not collide.
bool IsRectCollided(const Rectangle& a, const Rectangle& b);

}  // namespace util
