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

TEST_F(LayoutTest, ScaleFollowsTheResolutionWidth) {
  struct Case {
    const char* res;
    double scale;
  };
  for (auto c : {Case{"1280x720", 4.0 / 3}, Case{"1920x1080", 2}, Case{"2560x1440", 8.0 / 3}, Case{"1366x768", 2},
                 Case{"", 2}}) {
    Use(c.res);
    EXPECT_DOUBLE_EQ(Scale(), c.scale) << c.res;
    EXPECT_EQ(Option().geo.sx, Scale());
    EXPECT_EQ(Option().geo.sy, Scale());
  }
}

TEST_F(LayoutTest, PixelToIntRoundsToNearest) {
  struct Case {
    int px;
    int want[3];  // 1280x720, 1920x1080, 2560x1440
  };
  const Case cases[] = {
      {1, {1, 2, 3}},          {3, {4, 6, 8}},     {899, {1199, 1798, 2397}}, {900, {1200, 1800, 2400}},
      {-1, {-1, -2, -3}},      {0, {0, 0, 0}},     {530, {707, 1060, 1413}},
  };
  for (const auto& c : cases)
    for (int r = 0; r < 3; ++r) {
      Use(kResolutions[r]);
      EXPECT_EQ(Pixel(c.px).ToInt(), c.want[r]) << c.px << " at " << kResolutions[r];
    }
  Use("1280x720");
  EXPECT_DOUBLE_EQ(Pixel(3).ToFloat64(), 4);
  EXPECT_DOUBLE_EQ(Pixelf(1.5).ToFloat64(), 2);
}

TEST_F(LayoutTest, PixelfHalvesRoundAwayFromZero) {
  Use("1280x720");
  EXPECT_EQ(Pixelf(0.375).ToInt(), 1);    // exactly 0.5
  EXPECT_EQ(Pixelf(-0.375).ToInt(), -1);  // exactly -0.5
  EXPECT_EQ(Pixelf(1.125).ToInt(), 2);    // exactly 1.5
  Use("1920x1080");
  EXPECT_EQ(Pixelf(1.25).ToInt(), 3);  // exactly 2.5
}

TEST_F(LayoutTest, BoxContainsAllFourEdges) {
  Use("1280x720");
  Box b{300, 80, 640, 133};  // 400, 107, 853, 177 in pixels
  EXPECT_TRUE(b.Contains(400, 107));
  EXPECT_TRUE(b.Contains(853, 177));
  EXPECT_TRUE(b.Contains(853, 107));
  EXPECT_TRUE(b.Contains(400, 177));
  EXPECT_FALSE(b.Contains(399, 120));
  EXPECT_FALSE(b.Contains(854, 120));
  EXPECT_FALSE(b.Contains(500, 106));
  EXPECT_FALSE(b.Contains(500, 178));
  EXPECT_EQ(b.Cx(), 470);
  EXPECT_EQ(b.Cy(), 106);
  EXPECT_EQ(b.Width(), 340);
  EXPECT_EQ(b.Height(), 53);
  EXPECT_EQ((IntBox{0, 107, 10, 176}.Cy()), 141);
}

TEST_F(LayoutTest, AdjacentMenuSlotsShareAnEdge) {
  for (const char* res : kResolutions) {
    Use(res);
    auto slots = MenuSlots();
    ASSERT_EQ(slots.size(), 5u);
    int edge = slots[0].Bottom.ToInt();
    EXPECT_TRUE(slots[0].Contains(Pixel(500).ToInt(), edge));
    EXPECT_TRUE(slots[1].Contains(Pixel(500).ToInt(), edge));
  }
}

TEST_F(LayoutTest, Tables) {
  auto slots = MenuSlots();
  EXPECT_EQ(slots[0], (Box{320, 80, 640, 133}));
  EXPECT_EQ(slots[4], (Box{320, 292, 640, 345}));
  auto pages = Pagination();
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(pages[0], (Box{320, 365, 365, 397}));
  EXPECT_EQ(pages[5], (Box{595, 365, 640, 397}));
  auto navs = HeaderNavs();
  ASSERT_EQ(navs.size(), 4u);
  EXPECT_EQ(navs["save"], (Box{840, 8, 899, 28}));
  EXPECT_EQ(navs["quit"], (Box{900, 32, 950, 52}));
  auto footer = FooterIcons();
  ASSERT_EQ(footer.size(), 2u);
  EXPECT_EQ(footer[0].Name, "skip");
  EXPECT_EQ(footer[1].Box, (Box{921, 501, 942, 522}));
  auto confirm = ConfirmOptions();
  EXPECT_EQ(confirm["yes"].Cx(), 300);
  EXPECT_EQ(confirm["no"].Cx(), 660);
  EXPECT_EQ(confirm["no"].Cy(), 270);
  auto arrows = SettingsArrowIcons();
  ASSERT_EQ(arrows.size(), 4u);
  const int cys[] = {106, 159, 212, 265};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(arrows[i].Left, (Box{430, cys[i] - 7, 444, cys[i] + 7}));
    EXPECT_EQ(arrows[i].Right, (Box{616, cys[i] - 7, 630, cys[i] + 7}));
  }
}

TEST_F(LayoutTest, HeaderAndConfirmButtonsNeverShareAPixel) {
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
    auto conf = ConfirmOptions();
    EXPECT_FALSE(overlap(conf["yes"], conf["no"]));
  }
}

TEST_F(LayoutTest, CharacterLeftX) {
  EXPECT_EQ(CharacterLeftX(1, 0), 280);
  EXPECT_EQ(CharacterLeftX(2, 0), 120);
  EXPECT_EQ(CharacterLeftX(2, 1), 440);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CharacterLeftX(3, i), 0);
  EXPECT_EQ(CharacterLeftX(0, 0), 0);
}

TEST_F(LayoutTest, SettingsOptionsCentreTheChoices) {
  Use("1920x1080");
  // Size(0) = 24: 10 columns are 120 pixels, 6 are 72; gap 16; total 208.
  auto boxes = SettingsOptions(settings::kRowFullscreen, {"Fullscreen", "Window"});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], (IntBox{956, 160, 1076, 266}));
  EXPECT_EQ(boxes[1], (IntBox{1092, 160, 1164, 266}));
  Use("1280x720");
  // Size(0) = 12: wide characters count two columns: 36 and 60; gap 11; total 107.
  boxes = SettingsOptions(settings::kRowWindowSize, {"全画面", "ウィンドウ"});
  EXPECT_EQ(boxes[0], (IntBox{654, 177, 690, 248}));
  EXPECT_EQ(boxes[1], (IntBox{701, 177, 761, 248}));
  EXPECT_TRUE(SettingsOptions(3, {}).empty());
  EXPECT_THROW(SettingsOptions(0, {"a"}), util::Fault);
}

TEST_F(LayoutTest, GameLogo) {
  Use("1280x720");
  auto l = GameLogo(0);
  EXPECT_EQ(l.Scale, 0.5);
  EXPECT_EQ(l.Box, (IntBox{525, 40, 755, 120}));
  Use("1920x1080");
  l = GameLogo(100);
  EXPECT_EQ(l.Scale, 1);
  EXPECT_EQ(l.Box, (IntBox{730, 160, 1190, 320}));
  Use("2560x1440");
  l = GameLogo(-10);
  EXPECT_EQ(l.Box, (IntBox{1050, 70, 1510, 230}));
}

}  // namespace
}  // namespace game::layout
