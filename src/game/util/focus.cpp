#include "game/util/focus.h"

#include <cstdlib>
#include <limits>

#include "platform/events.h"

namespace util {

FocusMove FocusMoveOf(const platform::InputSnapshot& in) {
  using platform::Key;
  if (in.KeyJustPressed(Key::Tab)) return in.KeyHeld(Key::Shift) ? FocusMove::Previous : FocusMove::Next;
  if (in.KeyJustPressed(Key::Up)) return FocusMove::Up;
  if (in.KeyJustPressed(Key::Down)) return FocusMove::Down;
  if (in.KeyJustPressed(Key::Left)) return FocusMove::Left;
  if (in.KeyJustPressed(Key::Right)) return FocusMove::Right;
  return FocusMove::None;
}

int StepFocus(const std::vector<FocusItem>& items, int current, FocusMove move) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  if (move == FocusMove::None) return current < n ? current : -1;
  if (current < 0 || current >= n) return move == FocusMove::Previous ? n - 1 : 0;
  if (move == FocusMove::Next) return (current + 1) % n;
  if (move == FocusMove::Previous) return (current + n - 1) % n;
  // Centres doubled, so that halves stay whole.
  auto cx = [&](int i) { return items[i].Box.Left + items[i].Box.Right; };
  auto cy = [&](int i) { return items[i].Box.Top + items[i].Box.Bottom; };
  int best = current;
  long bestScore = std::numeric_limits<long>::max();
  for (int i = 0; i < n; ++i) {
    if (i == current) continue;
    int dx = cx(i) - cx(current), dy = cy(i) - cy(current);
    int along = 0, across = 0;
    switch (move) {
      case FocusMove::Up: along = -dy, across = dx; break;
      case FocusMove::Down: along = dy, across = dx; break;
      case FocusMove::Left: along = -dx, across = dy; break;
      case FocusMove::Right: along = dx, across = dy; break;
      default: break;
    }
    if (along <= 0 || std::abs(across) > along) continue;
    // Straight on beats a little nearer off to the side.
    long score = along + 2L * std::abs(across);
    if (score < bestScore) best = i, bestScore = score;
  }
  return best;
}

std::optional<FocusItem> Focus::On(const std::vector<FocusItem>& items) const {
  if (Index < 0 || Index >= static_cast<int>(items.size())) return std::nullopt;
  return items[Index];
}

void Focus::FollowPointer(const platform::InputSnapshot& in) {
  if (Shown() && (in.cursorX != pointerX || in.cursorY != pointerY)) Clear();
}

bool Focus::Move(const platform::InputSnapshot& in, FocusMove move, const std::vector<FocusItem>& items,
                 std::string_view where) {
  if (move == FocusMove::None) return false;
  pointerX = in.cursorX;
  pointerY = in.cursorY;
  const int to = StepFocus(items, Index, move);
  if (to == Index || to < 0) return false;
  Index = to;
  platform::EmitEvent("focus " + std::string(where) + " " + items[to].Name);
  return true;
}

void DrawFocusRing(platform::Screen& screen, const FocusBox& box) {
  // Thickness follows the screen's size: 2 pixels at 1280x720, 3 above.
  const int w = screen.Width() > 1280 ? 3 : 2;
  const double gap = w + 1;
  const double x = box.Left - gap - w, y = box.Top - gap - w;
  const double width = box.Right - box.Left + 2 * (gap + w), height = box.Bottom - box.Top + 2 * (gap + w);
  screen.StrokeRect(x - 1, y - 1, width + 2, height + 2, 1, platform::Color::RGBA8(0, 0, 0, 160));
  screen.StrokeRect(x, y, width, height, w, platform::Color::RGBA8(255, 244, 214, 255));
  screen.StrokeRect(x + w, y + w, width - 2 * w, height - 2 * w, 1, platform::Color::RGBA8(0, 0, 0, 160));
}

}  // namespace util
