#include "game/util/focus.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace util {

FocusStep FocusStepOf(const platform::InputSnapshot& in) {
  using platform::Key;
  if (in.KeyJustPressed(Key::Tab)) return in.KeyHeld(Key::Shift) ? FocusStep::Previous : FocusStep::Next;
  if (in.KeyJustPressed(Key::Up)) return FocusStep::Up;
  if (in.KeyJustPressed(Key::Down)) return FocusStep::Down;
  if (in.KeyJustPressed(Key::Left)) return FocusStep::Left;
  if (in.KeyJustPressed(Key::Right)) return FocusStep::Right;
  return FocusStep::None;
}

int FocusList::Move(int from, FocusStep step) const {
  const int n = static_cast<int>(Boxes.size());
  if (n == 0) return -1;
  if (step == FocusStep::None) return from >= 0 && from < n ? from : -1;
  if (from < 0 || from >= n) return step == FocusStep::Previous ? n - 1 : 0;
  if (step == FocusStep::Next) return (from + 1) % n;
  if (step == FocusStep::Previous) return (from + n - 1) % n;
  // Along the step's axis the box must lie ahead; a box off to the side
  // counts twice its sideways distance, so the one straight ahead wins.
  const auto& a = Boxes[from];
  int best = from;
  long bestCost = std::numeric_limits<long>::max();
  for (int i = 0; i < n; ++i) {
    if (i == from) continue;
    const long dx = static_cast<int>(Boxes[i].Cx()) - static_cast<int>(a.Cx());
    const long dy = static_cast<int>(Boxes[i].Cy()) - static_cast<int>(a.Cy());
    long ahead = 0, aside = 0;
    switch (step) {
      case FocusStep::Up: ahead = -dy, aside = dx; break;
      case FocusStep::Down: ahead = dy, aside = dx; break;
      case FocusStep::Left: ahead = -dx, aside = dy; break;
      case FocusStep::Right: ahead = dx, aside = dy; break;
      default: break;
    }
    if (ahead <= 0) continue;
    const long cost = ahead + 2 * std::labs(aside);
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  return best;
}

void DrawFocusRing(platform::Screen& screen, const game::layout::Box& box) {
  const double s = game::layout::Scale();
  // Three units outside the box: the ring never covers what it marks.
  const double x = (box.Left - 3) * s, y = (box.Top - 3) * s;
  const double w = (box.Width() + 6) * s, h = (box.Height() + 6) * s;
  const double line = std::max(2.0, 2 * s);
  screen.StrokeRect(x - line, y - line, w + 2 * line, h + 2 * line, line, platform::Color::RGBA8(0x20, 0x18, 0x10, 0xff));
  screen.StrokeRect(x, y, w, h, line, platform::Color::RGBA8(0xff, 0xe8, 0x9a, 0xff));
}

}  // namespace util
