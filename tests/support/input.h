#pragma once
// Input snapshots for logic tests, built the one way: a cursor place plus
// what the button or keys do on this update. Places are screen pixels, or a
// box or point of the 960-unit grid turned into pixels at the resolution the
// settings hold now (so a test follows the layout instead of copying its
// numbers). A test hands the snapshot to the update it runs:
//
//   dialog.Update(testsupport::FrameOf(testsupport::Release(game::layout::ConfirmOptions()["yes"])));
//   platform::InputSnapshot in = testsupport::Keys({{platform::Key::S, 5}});
//   state.Update(testsupport::FrameOf(in));
#include <initializer_list>
#include <utility>

#include "game/frame/frame.h"
#include "game/layout/screen/screen.h"
#include "game/settings/settings.h"
#include "platform/input.h"

namespace testsupport {

// One update's frame over `in` and the settings (the store's unless the test
// gives its own). The frame refers to both: use it within the statement.
inline game::frame::Frame FrameOf(const platform::InputSnapshot& in,
                                  const game::settings::Settings& s = game::settings::Current) {
  return {in, s};
}

// The cursor at screen pixel (x, y), nothing pressed.
inline platform::InputSnapshot At(int x, int y) {
  platform::InputSnapshot in;
  in.cursorX = x;
  in.cursorY = y;
  return in;
}
// The left button let go at (x, y) on this update: a click.
inline platform::InputSnapshot Release(int x, int y) {
  auto in = At(x, y);
  in.left.released = true;
  return in;
}
// The left button went down at (x, y) on this update.
inline platform::InputSnapshot Press(int x, int y) {
  auto in = At(x, y);
  in.left.pressed = true;
  in.left.duration = 1;
  return in;
}
// The left button down at (x, y) for `duration` updates (past its first).
inline platform::InputSnapshot Held(int x, int y, int duration = 2) {
  auto in = At(x, y);
  in.left.duration = duration;
  return in;
}
// Keys down, each for its number of updates (1: it went down on this one),
// over `in` (the cursor stays where it is).
inline platform::InputSnapshot Keys(std::initializer_list<std::pair<platform::Key, int>> held,
                                    platform::InputSnapshot in = {}) {
  for (auto [k, d] : held) in.keyDuration[static_cast<int>(k)] = d;
  return in;
}
inline platform::InputSnapshot Key(platform::Key k, int duration = 1, platform::InputSnapshot in = {}) {
  return Keys({{k, duration}}, in);
}
// S held past its first update: fast-forward.
inline platform::InputSnapshot HoldS(int duration = 5) { return Key(platform::Key::S, duration); }
// A wheel turn over `in`.
inline platform::InputSnapshot Wheel(double dy, platform::InputSnapshot in = {}) {
  in.wheelY = dy;
  return in;
}

// A point of the 960-unit grid in screen pixels at the current resolution.
inline std::pair<int, int> OnScreen(game::layout::Pixel x, game::layout::Pixel y) { return {x.ToInt(), y.ToInt()}; }
// The centre of a box of the 960-unit grid, in screen pixels.
inline std::pair<int, int> Centre(const game::layout::Box& b) { return OnScreen(b.Cx(), b.Cy()); }

inline platform::InputSnapshot AtUnits(int lx, int ly) {
  auto [x, y] = OnScreen(lx, ly);
  return At(x, y);
}
// A fractional point (a drifting reply's centre), in the pixel it falls in.
inline platform::InputSnapshot AtUnits(double lx, double ly) {
  return At(static_cast<int>(game::layout::Pixelf(lx).ToFloat64()),
            static_cast<int>(game::layout::Pixelf(ly).ToFloat64()));
}
inline platform::InputSnapshot ReleaseUnits(double lx, double ly) {
  auto in = AtUnits(lx, ly);
  in.left.released = true;
  return in;
}
inline platform::InputSnapshot ReleaseUnits(int lx, int ly) {
  auto [x, y] = OnScreen(lx, ly);
  return Release(x, y);
}
inline platform::InputSnapshot At(const game::layout::Box& b) {
  auto [x, y] = Centre(b);
  return At(x, y);
}
inline platform::InputSnapshot Press(const game::layout::Box& b) {
  auto [x, y] = Centre(b);
  return Press(x, y);
}
inline platform::InputSnapshot Held(const game::layout::Box& b, int duration = 2) {
  auto [x, y] = Centre(b);
  return Held(x, y, duration);
}
inline platform::InputSnapshot Release(const game::layout::Box& b) {
  auto [x, y] = Centre(b);
  return Release(x, y);
}

}  // namespace testsupport
