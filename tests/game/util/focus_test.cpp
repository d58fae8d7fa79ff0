#include "game/util/focus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/events.h"
#include "support/input.h"

namespace {

using platform::Key;
using util::FocusMove;

// Two rows of two and a wide bar below them, like the title's commands over
// a page row:  a b
//              c d
//              eeeee
const std::vector<util::FocusItem> kGrid = {
    {"a", {0, 0, 40, 20}},  {"b", {100, 0, 140, 20}},  {"c", {0, 50, 40, 70}},
    {"d", {100, 50, 140, 70}}, {"e", {0, 200, 300, 220}},
};

TEST(FocusTest, StepsOverTheList) {
  struct Case {
    int from;
    FocusMove move;
    int to;
  } cases[] = {
      {-1, FocusMove::Next, 0},      {-1, FocusMove::Down, 0},  {-1, FocusMove::Previous, 4},
      {-1, FocusMove::None, -1},     {4, FocusMove::Next, 0},   {0, FocusMove::Previous, 4},
      {0, FocusMove::Right, 1},      {1, FocusMove::Left, 0},   {0, FocusMove::Down, 2},
      {3, FocusMove::Up, 1},         {1, FocusMove::Down, 3},
      // Nothing that way: the ring stays.
      {0, FocusMove::Up, 0},         {1, FocusMove::Right, 1},  {4, FocusMove::Down, 4},
      // Off to the side more than that way counts as not that way: from the
      // bar's centre (150) b and d are up-right, d the nearer.
      {4, FocusMove::Up, 3},         {2, FocusMove::Down, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " move " + std::to_string(static_cast<int>(c.move)));
    EXPECT_EQ(util::StepFocus(kGrid, c.from, c.move), c.to);
  }
  EXPECT_EQ(util::StepFocus({}, -1, FocusMove::Next), -1);
}

TEST(FocusTest, MoveOfTheKeys) {
  struct Case {
    platform::InputSnapshot in;
    FocusMove want;
  } cases[] = {
      {testsupport::Key(Key::Tab), FocusMove::Next},
      {testsupport::Keys({{Key::Tab, 1}, {Key::Shift, 4}}), FocusMove::Previous},
      {testsupport::Key(Key::Up), FocusMove::Up},
      {testsupport::Key(Key::Down), FocusMove::Down},
      {testsupport::Key(Key::Left), FocusMove::Left},
      {testsupport::Key(Key::Right), FocusMove::Right},
      // Held keys do not repeat.
      {testsupport::Key(Key::Down, 2), FocusMove::None},
      {testsupport::Key(Key::Enter), FocusMove::None},
  };
  for (const auto& c : cases) EXPECT_EQ(util::FocusMoveOf(c.in), c.want);
}

TEST(FocusTest, KeyMovesAreEventsAndAPointerMoveTakesTheRingAway) {
  std::vector<std::string> events;
  platform::SetEventListener([&](const std::string& e) { events.push_back(e); });
  util::Focus f;
  auto in = testsupport::At(500, 300);
  EXPECT_TRUE(f.Move(in, FocusMove::Next, kGrid, "title"));
  EXPECT_TRUE(f.Move(in, FocusMove::Down, kGrid, "title"));
  EXPECT_FALSE(f.Move(in, FocusMove::Left, kGrid, "title"));  // nothing left of c
  EXPECT_FALSE(f.Move(in, FocusMove::None, kGrid, "title"));
  EXPECT_EQ(events, (std::vector<std::string>{"focus title a", "focus title c"}));
  ASSERT_TRUE(f.On(kGrid));
  EXPECT_EQ(f.On(kGrid)->Name, "c");

  f.FollowPointer(in);  // the pointer where the key left it
  EXPECT_TRUE(f.Shown());
  f.FollowPointer(testsupport::At(501, 300));
  EXPECT_FALSE(f.Shown());
  EXPECT_FALSE(f.On(kGrid));
  platform::SetEventListener(nullptr);
}

}  // namespace
