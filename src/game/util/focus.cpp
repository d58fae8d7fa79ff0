/*
 * Turns key presses into focus steps and picks the entry the focus moves to. Tab order wraps
 * through the list, while the arrow keys look for the nearest centre within 45 degrees of the
 * key's direction. Both box types are turned into doubled centres (edge sums) before the shared
 * StepFocus search runs. Focus::Move stores the pointer position on each key step, and
 * FollowPointer drops the ring once the pointer leaves it.
 */
#include "game/util/focus.h"

#include <cstdlib>
#include <limits>

#include "platform/events.h"

namespace util {

FocusStep FocusStepOf(const platform::InputSnapshot& in) {
  using platform::Key;
  // Tab is tested first, so when Tab and an arrow go down on the same update, Tab wins.
  if (in.KeyJustPressed(Key::Tab)) return in.KeyHeld(Key::Shift) ? FocusStep::Previous : FocusStep::Next;
  if (in.KeyJustPressed(Key::Up)) return FocusStep::Up;
  if (in.KeyJustPressed(Key::Down)) return FocusStep::Down;
  if (in.KeyJustPressed(Key::Left)) return FocusStep::Left;
  if (in.KeyJustPressed(Key::Right)) return FocusStep::Right;
  return FocusStep::None;
}

int StepFocus(int n, int from, FocusStep step, const std::vector<std::pair<long, long>>& centres) {
  if (n == 0) return -1;
  if (step == FocusStep::None) return from >= 0 && from < n ? from : -1;
  // From no focus, every step except Previous lands on entry 0, the arrows included.
  if (from < 0 || from >= n) return step == FocusStep::Previous ? n - 1 : 0;
  if (step == FocusStep::Next) return (from + 1) % n;
  // Adding n keeps the left operand non-negative: from 0 among 4 entries this gives 3.
  if (step == FocusStep::Previous) return (from + n - 1) % n;
  int best = from;
  long bestScore = std::numeric_limits<long>::max();
  for (int i = 0; i < n; ++i) {
    if (i == from) continue;
    const long dx = centres[i].first - centres[from].first, dy = centres[i].second - centres[from].second;
    long along = 0, across = 0;
    switch (step) {
      case FocusStep::Up: along = -dy, across = dx; break;
      case FocusStep::Down: along = dy, across = dx; break;
      case FocusStep::Left: along = -dx, across = dy; break;
      case FocusStep::Right: along = dx, across = dy; break;
      default: break;
    }
    // Skips entries level with or behind the current one, and entries more across than along;
    // exactly 45 degrees still counts. From (0,0) going Right, (10,3) scores 10+6=16 and beats
    // (8,6) at 8+12=20, while (5,8) is skipped.
    if (along <= 0 || std::labs(across) > along) continue;
    // Straight on beats a little nearer off to the side.
    const long score = along + 2 * std::labs(across);
    // The strict comparison keeps the lower index on a tie; with no candidate at all, best stays
    // at from.
    if (score < bestScore) best = i, bestScore = score;
  }
  return best;
}

int FocusList::Move(int from, FocusStep step) const {
  std::vector<std::pair<long, long>> centres;
  for (const auto& b : Boxes) centres.emplace_back(static_cast<long>(b.Left + b.Right), static_cast<long>(b.Top + b.Bottom));
  return StepFocus(static_cast<int>(Boxes.size()), from, step, centres);
}

int StepFocus(const std::vector<FocusItem>& items, int current, FocusStep step) {
  // Centres doubled, so that halves stay whole.
  std::vector<std::pair<long, long>> centres;
  for (const auto& i : items) centres.emplace_back(i.Box.Left + i.Box.Right, i.Box.Top + i.Box.Bottom);
  return StepFocus(static_cast<int>(items.size()), current, step, centres);
}

std::optional<FocusItem> Focus::On(const std::vector<FocusItem>& items) const {
  if (Index < 0 || Index >= static_cast<int>(items.size())) return std::nullopt;
  return items[Index];
}

void Focus::FollowPointer(const platform::InputSnapshot& in) {
  if (Shown() && (in.cursorX != pointerX || in.cursorY != pointerY)) Clear();
}

bool Focus::Move(const platform::InputSnapshot& in, FocusStep step, const std::vector<FocusItem>& items,
                 std::string_view where) {
  if (step == FocusStep::None) return false;
  // Stored before the step is tried, so even a step that goes nowhere re-arms FollowPointer at the
  // pointer's current position.
  pointerX = in.cursorX;
  pointerY = in.cursorY;
  const int to = StepFocus(items, Index, step);
  // No event and no change when the list is empty or no entry lies that way.
  if (to == Index || to < 0) return false;
  Index = to;
  platform::EmitEvent("focus " + std::string(where) + " " + items[to].Name);
  return true;
}

void DrawFocusRing(platform::Screen& screen, const FocusBox& box) {
  // Thickness follows the screen's size: 2 pixels at 1280x720, 3 above.
  const int w = screen.Width() > 1280 ? 3 : 2;
  const double gap = w + 1;
  // The light rectangle starts gap + w outside the box: with w=2, a box from 100 to 200 gives x=95
  // and width 110. The dark lines sit one pixel outside it and w pixels inside it.
  const double x = box.Left - gap - w, y = box.Top - gap - w;
  const double width = box.Right - box.Left + 2 * (gap + w), height = box.Bottom - box.Top + 2 * (gap + w);
  screen.StrokeRect(x - 1, y - 1, width + 2, height + 2, 1, platform::Color::RGBA8(0, 0, 0, 160));
  screen.StrokeRect(x, y, width, height, w, platform::Color::RGBA8(255, 244, 214, 255));
  screen.StrokeRect(x + w, y + w, width - 2 * w, height - 2 * w, 1, platform::Color::RGBA8(0, 0, 0, 160));
}

void DrawFocusRing(platform::Screen& screen, const game::layout::Box& box) {
  DrawFocusRing(screen, FocusBox{box.Left.ToInt(), box.Top.ToInt(), box.Right.ToInt(), box.Bottom.ToInt()});
}

}  // namespace util
