/*
 * Checks, at each of three resolutions, that the day screen's header and footer buttons and its
 * history panel fit the 960 by 540 unit screen without overlapping, and that CharacterLeftX gives
 * fixed positions. Each test picks a resolution by writing it into the global settings, which the
 * layout functions read on each call.
 */
#include "game/layout/day/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game::layout {
namespace {

const char* kResolutions[] = {"1280x720", "1920x1080", "2560x1440"};

class LayoutTest : public ::testing::Test {
 protected:
  // Resets the shared resolution to empty, which parses to the 1920x1080 default, so no test's
  // choice leaks into the next.
  void TearDown() override { settings::Current.Resolution = ""; }
  void Use(const std::string& r) { settings::Current.Resolution = r; }
};

// A click picks one button: the header's and the footer's buttons (looked up
// by these names) lie on the screen and no two share a screen pixel at any
// resolution; the history's close box lies inside its panel.
TEST_F(LayoutTest, EveryButtonLiesOnTheScreenAndApart) {
  auto inside = [](const Box& b, const Box& outer) {
    return outer.Left <= b.Left && b.Right <= outer.Right && outer.Top <= b.Top && b.Bottom <= outer.Bottom;
  };
  auto apart = [](const Box& a, const Box& b) {
    // Compares rounded screen pixels with strict less-than, so two boxes that meet on the same
    // pixel row or column count as overlapping: a click on that pixel would hit both.
    return a.Right.ToInt() < b.Left.ToInt() || b.Right.ToInt() < a.Left.ToInt() ||
           a.Bottom.ToInt() < b.Top.ToInt() || b.Bottom.ToInt() < a.Top.ToInt();
  };
  const Box screen{0, 0, 960, 540};
  for (const char* res : kResolutions) {
    SCOPED_TRACE(res);
    Use(res);
    std::vector<std::pair<std::string, Box>> buttons;
    for (const auto& [name, b] : HeaderNavs()) buttons.emplace_back(name, b);
    for (const auto& icon : FooterIcons()) buttons.emplace_back(icon.Name, icon.Box);
    std::vector<std::string> names;
    for (const auto& [name, b] : buttons) names.push_back(name);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("save", "load", "settings", "quit", "skip", "backlog"));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const auto& [name, b] = buttons[i];
      EXPECT_TRUE(inside(b, screen)) << name;
      EXPECT_TRUE(b.Left < b.Right && b.Top < b.Bottom) << name;
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_TRUE(apart(b, buttons[j].second)) << name << " " << buttons[j].first;
    }
    EXPECT_TRUE(inside(kBacklogPanel, screen));
    EXPECT_TRUE(inside(kBacklogCloseBox, kBacklogPanel));
  }
}

// A first argument of 1 gives 280, and 2 gives 120 and 440 for its two indexes; 3 gives 0 for each
// index, and so does 0.
TEST_F(LayoutTest, CharacterLeftX) {
  EXPECT_EQ(CharacterLeftX(1, 0), 280);
  EXPECT_EQ(CharacterLeftX(2, 0), 120);
  EXPECT_EQ(CharacterLeftX(2, 1), 440);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CharacterLeftX(3, i), 0);
  EXPECT_EQ(CharacterLeftX(0, 0), 0);
}

}  // namespace
}  // namespace game::layout
