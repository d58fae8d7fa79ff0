#include "game/layout/day/layout.h"

#include <gtest/gtest.h>

namespace game::layout {
namespace {

const char* kResolutions[] = {"1280x720", "1920x1080", "2560x1440"};

class LayoutTest : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current.Resolution = ""; }
  void Use(const std::string& r) { settings::Current.Resolution = r; }
};

TEST_F(LayoutTest, Tables) {
  auto navs = HeaderNavs();
  ASSERT_EQ(navs.size(), 4u);
  EXPECT_EQ(navs["save"], (Box{840, 8, 899, 28}));
  EXPECT_EQ(navs["quit"], (Box{900, 32, 950, 52}));
  auto footer = FooterIcons();
  ASSERT_EQ(footer.size(), 2u);
  EXPECT_EQ(footer[0].Name, "skip");
  EXPECT_EQ(footer[1].Box, (Box{921, 501, 942, 522}));
}

TEST_F(LayoutTest, HeaderButtonsNeverShareAPixel) {
  auto overlap = [](const Box& a, const Box& b) {
    return a.Left.ToInt() <= b.Right.ToInt() && b.Left.ToInt() <= a.Right.ToInt() &&
           a.Top.ToInt() <= b.Bottom.ToInt() && b.Top.ToInt() <= a.Bottom.ToInt();
  };
  for (const char* res : kResolutions) {
    Use(res);
    auto navs = HeaderNavs();
    for (auto& [a, ba] : navs)
      for (auto& [b, bb] : navs)
        if (a < b) {
          EXPECT_FALSE(overlap(ba, bb)) << a << " " << b << " at " << res;
        }
  }
}

TEST_F(LayoutTest, CharacterLeftX) {
  EXPECT_EQ(CharacterLeftX(1, 0), 280);
  EXPECT_EQ(CharacterLeftX(2, 0), 120);
  EXPECT_EQ(CharacterLeftX(2, 1), 440);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CharacterLeftX(3, i), 0);
  EXPECT_EQ(CharacterLeftX(0, 0), 0);
}

}  // namespace
}  // namespace game::layout
