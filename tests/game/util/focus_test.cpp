// The focus list: Tab order with wrap-around, and the arrows by place.
#include "game/util/focus.h"

#include <gtest/gtest.h>

#include "support/input.h"

namespace {

using util::FocusStep;

// Three in a row, one below the middle, and one far below on the left:
//   [0] [1] [2]
//       [3]
//   [4]  (a row lower still)
const util::FocusList kGrid{{
    {100, 100, 140, 120},
    {200, 100, 240, 120},
    {300, 100, 340, 120},
    {200, 200, 240, 220},
    {100, 300, 140, 320},
}};

TEST(FocusList, Moves) {
  struct Case {
    int from;
    FocusStep step;
    int to;
  };
  for (const auto& c : {
           Case{-1, FocusStep::Next, 0}, Case{-1, FocusStep::Previous, 4}, Case{-1, FocusStep::Down, 0},
           Case{-1, FocusStep::None, -1}, Case{2, FocusStep::None, 2},
           Case{4, FocusStep::Next, 0}, Case{0, FocusStep::Previous, 4}, Case{2, FocusStep::Next, 3},
           Case{0, FocusStep::Right, 1}, Case{1, FocusStep::Right, 2}, Case{2, FocusStep::Right, 2},
           Case{0, FocusStep::Left, 0}, Case{1, FocusStep::Down, 3}, Case{3, FocusStep::Up, 1},
           // Off to the side costs twice its distance: straight down from 0
           // the farther 4 beats 3, a row nearer but off to the right.
           Case{0, FocusStep::Down, 4}, Case{3, FocusStep::Down, 4}, Case{4, FocusStep::Up, 0},
           Case{2, FocusStep::Down, 3},
       }) {
    EXPECT_EQ(kGrid.Move(c.from, c.step), c.to) << "from " << c.from << " step " << static_cast<int>(c.step);
  }
  EXPECT_EQ(util::FocusList{}.Move(-1, FocusStep::Next), -1);
  EXPECT_EQ(util::FocusList{}.Move(3, FocusStep::Up), -1);
}

TEST(FocusList, KeysToSteps) {
  using platform::Key;
  struct Case {
    platform::InputSnapshot in;
    FocusStep step;
  };
  for (const auto& c : {
           Case{testsupport::Key(Key::Tab), FocusStep::Next},
           Case{testsupport::Keys({{Key::Shift, 4}, {Key::Tab, 1}}), FocusStep::Previous},
           Case{testsupport::Key(Key::Up), FocusStep::Up},
           Case{testsupport::Key(Key::Down), FocusStep::Down},
           Case{testsupport::Key(Key::Left), FocusStep::Left},
           Case{testsupport::Key(Key::Right), FocusStep::Right},
           Case{testsupport::Key(Key::Right, 2), FocusStep::None},  // held: one step per press
           Case{testsupport::Key(Key::Enter), FocusStep::None},
       }) {
    EXPECT_EQ(util::FocusStepOf(c.in), c.step);
  }
}

}  // namespace
