// The focus: Tab order with wrap-around, the arrows by place, and a window's
// ring that says where it went and leaves when the mouse moves.
#include "game/util/focus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/events.h"
#include "support/input.h"

namespace {

using platform::Key;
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


// Two rows of two and a wide bar below them, like the title's commands over
// a page row:  a b
//              c d
//              eeeee
const std::vector<util::FocusItem> kItems = {
    {"a", {0, 0, 40, 20}},  {"b", {100, 0, 140, 20}},  {"c", {0, 50, 40, 70}},
    {"d", {100, 50, 140, 70}}, {"e", {0, 200, 300, 220}},
};

TEST(FocusTest, StepsOverTheList) {
  struct Case {
    int from;
    FocusStep move;
    int to;
  } cases[] = {
      {-1, FocusStep::Next, 0},      {-1, FocusStep::Down, 0},  {-1, FocusStep::Previous, 4},
      {-1, FocusStep::None, -1},     {4, FocusStep::Next, 0},   {0, FocusStep::Previous, 4},
      {0, FocusStep::Right, 1},      {1, FocusStep::Left, 0},   {0, FocusStep::Down, 2},
      {3, FocusStep::Up, 1},         {1, FocusStep::Down, 3},
      // Nothing that way: the ring stays.
      {0, FocusStep::Up, 0},         {1, FocusStep::Right, 1},  {4, FocusStep::Down, 4},
      // Off to the side more than that way counts as not that way: from the
      // bar's centre (150) b and d are up-right, d the nearer.
      {4, FocusStep::Up, 3},         {2, FocusStep::Down, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " move " + std::to_string(static_cast<int>(c.move)));
    EXPECT_EQ(util::StepFocus(kItems, c.from, c.move), c.to);
  }
  EXPECT_EQ(util::StepFocus({}, -1, FocusStep::Next), -1);
}

TEST(FocusTest, KeyMovesAreEventsAndAPointerMoveTakesTheRingAway) {
  std::vector<std::string> events;
  platform::SetEventListener([&](const std::string& e) { events.push_back(e); });
  util::Focus f;
  auto in = testsupport::At(500, 300);
  EXPECT_TRUE(f.Move(in, FocusStep::Next, kItems, "title"));
  EXPECT_TRUE(f.Move(in, FocusStep::Down, kItems, "title"));
  EXPECT_FALSE(f.Move(in, FocusStep::Left, kItems, "title"));  // nothing left of c
  EXPECT_FALSE(f.Move(in, FocusStep::None, kItems, "title"));
  EXPECT_EQ(events, (std::vector<std::string>{"focus title a", "focus title c"}));
  ASSERT_TRUE(f.On(kItems));
  EXPECT_EQ(f.On(kItems)->Name, "c");

  f.FollowPointer(in);  // the pointer where the key left it
  EXPECT_TRUE(f.Shown());
  f.FollowPointer(testsupport::At(501, 300));
  EXPECT_FALSE(f.Shown());
  EXPECT_FALSE(f.On(kItems));
  platform::SetEventListener(nullptr);
}

}  // namespace
