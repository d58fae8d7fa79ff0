/*
 * Checks how the resolution setting becomes a screen size, a grid scale and rounded pixel
 * positions. CurrentResolution, the screen size, both grids and Box reread the global setting on
 * each call, so each case sets the resolution before converting.
 */
#include "game/layout/screen/screen.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"

namespace game::layout {
namespace {

const char* kResolutions[] = {"1280x720", "1920x1080", "2560x1440"};

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current.Resolution = ""; }
  void Use(const std::string& r) { settings::Current.Resolution = r; }
};

TEST_F(ScreenTest, ParseResolution) {
  struct Case {
    const char* text;
    Resolution want;
  };
  // Only the three exact strings parse; an empty string, an unknown size, an upper-case X, a
  // leading space or an extra digit all fall back to 1920x1080.
  const Case cases[] = {
      {"1280x720", {1280, 720}},   {"1920x1080", {1920, 1080}}, {"2560x1440", {2560, 1440}},
      {"", {1920, 1080}},          {"1366x768", {1920, 1080}},  {"1280X720", {1920, 1080}},
      {" 1280x720", {1920, 1080}}, {"1280x7200", {1920, 1080}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseResolution(c.text), c.want) << '"' << c.text << '"';
  }
}

TEST_F(ScreenTest, CurrentResolutionFollowsEveryChangeOfTheSettings) {
  // Each read must match the value just written, including "bogus", which reads as the default.
  const char* steps[] = {"1280x720", "2560x1440", "bogus", "1280x720", "", "1920x1080"};
  for (const char* text : steps) {
    Use(text);
    EXPECT_EQ(CurrentResolution(), ParseResolution(text)) << text;
    EXPECT_EQ(ScreenWidth(), ParseResolution(text).Width) << text;
    EXPECT_EQ(ScreenHeight(), ParseResolution(text).Height) << text;
  }
}

TEST_F(ScreenTest, GridScales) {
  struct Case {
    const char* res;
    double day, night;
  };
  // The day grid spans 960 units across the width and the night grid 180 units down the height:
  // 1280/960 is 4/3 and 720/180 is 4. The unknown 1366x768 gets the default's 2 and 6.
  const Case cases[] = {{"1280x720", 4.0 / 3, 4}, {"1920x1080", 2, 6}, {"2560x1440", 8.0 / 3, 8}, {"1366x768", 2, 6}};
  for (const auto& c : cases) {
    Use(c.res);
    EXPECT_DOUBLE_EQ(kDayGrid.Scale(), c.day) << c.res;
    EXPECT_DOUBLE_EQ(kNightGrid.Scale(), c.night) << c.res;
    EXPECT_DOUBLE_EQ(Scale(), c.day) << c.res;
    for (const auto& o : {kDayGrid.Option(), Option()}) {
      EXPECT_EQ(o.geo.sx, c.day);
      EXPECT_EQ(o.geo.sy, c.day);
      EXPECT_EQ(o.geo.tx, 0);
    }
    EXPECT_EQ(kNightGrid.Option().geo.sx, c.night);
    EXPECT_EQ(kNightGrid.Option().geo.sy, c.night);
  }
}

TEST_F(ScreenTest, GridConversionsRoundHalvesAwayFromZero) {
  struct Case {
    const Grid* grid;
    double units;
    double screen[3];  // 1280x720, 1920x1080, 2560x1440
    int rounded[3];
  };
  // At 1280x720, 0.375 day units is exactly 0.5 pixel and rounds to 1, and -0.375 rounds to -1;
  // 1.125 units is 1.5 pixels and rounds to 2. So halves round away from zero, not to even.
  const Case cases[] = {
      {&kDayGrid, 1, {4.0 / 3, 2, 8.0 / 3}, {1, 2, 3}},
      {&kDayGrid, 3, {4, 6, 8}, {4, 6, 8}},
      {&kDayGrid, 0.375, {0.5, 0.75, 1}, {1, 1, 1}},  // exactly half a pixel at 1280x720
      {&kDayGrid, -0.375, {-0.5, -0.75, -1}, {-1, -1, -1}},
      {&kDayGrid, 1.125, {1.5, 2.25, 3}, {2, 2, 3}},
      {&kDayGrid, 1.25, {5.0 / 3, 2.5, 10.0 / 3}, {2, 3, 3}},
      {&kDayGrid, 899, {1198.0 + 2.0 / 3, 1798, 2397.0 + 1.0 / 3}, {1199, 1798, 2397}},
      {&kDayGrid, 960, {1280, 1920, 2560}, {1280, 1920, 2560}},
      {&kNightGrid, 1, {4, 6, 8}, {4, 6, 8}},
      {&kNightGrid, 0.125, {0.5, 0.75, 1}, {1, 1, 1}},
      {&kNightGrid, -0.125, {-0.5, -0.75, -1}, {-1, -1, -1}},
      {&kNightGrid, 180, {720, 1080, 1440}, {720, 1080, 1440}},
  };
  for (const auto& c : cases)
    for (int r = 0; r < 3; ++r) {
      Use(kResolutions[r]);
      EXPECT_DOUBLE_EQ(c.grid->ToScreen(c.units), c.screen[r]) << c.grid->Units << ": " << c.units << " at " << kResolutions[r];
      EXPECT_EQ(c.grid->Round(c.units), c.rounded[r]) << c.grid->Units << ": " << c.units << " at " << kResolutions[r];
    }
}

TEST_F(ScreenTest, PixelToIntRoundsToNearest) {
  struct Case {
    int px;
    int want[3];  // 1280x720, 1920x1080, 2560x1440
  };
  // Pixel takes day units: 530 is 706.67 pixels at 4/3 and rounds to 707; at 8/3 it is 1413.33 and
  // rounds to 1413.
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
  EXPECT_EQ(Pixelf(0.375).ToInt(), 1);
  EXPECT_EQ(Pixelf(-0.375).ToInt(), -1);
}

TEST_F(ScreenTest, BoxContainsAllFourEdges) {
  Use("1280x720");
  // Each edge rounds on its own: 80 times 4/3 is 106.67, which becomes 107. Contains accepts
  // pixels on all four edges.
  Box b{300, 80, 640, 133};  // 400, 107, 853, 177 in pixels
  EXPECT_TRUE(b.Contains(400, 107));
  EXPECT_TRUE(b.Contains(853, 177));
  EXPECT_TRUE(b.Contains(853, 107));
  EXPECT_TRUE(b.Contains(400, 177));
  EXPECT_FALSE(b.Contains(399, 120));
  EXPECT_FALSE(b.Contains(854, 120));
  EXPECT_FALSE(b.Contains(500, 106));
  EXPECT_FALSE(b.Contains(500, 178));
  // Centre and size stay in grid units: 80 plus 133 is 213, and its half drops to 106. Width and
  // Height are plain differences, 640-300 and 133-80.
  EXPECT_EQ(b.Cx(), 470);
  EXPECT_EQ(b.Cy(), 106);
  EXPECT_EQ(b.Width(), 340);
  EXPECT_EQ(b.Height(), 53);
  EXPECT_EQ((IntBox{0, 107, 10, 176}.Cy()), 141);
}

}  // namespace
}  // namespace game::layout
