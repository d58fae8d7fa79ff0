#include "game/layout/window/window.h"

#include <gtest/gtest.h>

#include "base/errors.h"

namespace game::layout {
namespace {

const char* kResolutions[] = {"1280x720", "1920x1080", "2560x1440"};

class WindowLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current.Resolution = ""; }
  void Use(const std::string& r) { settings::Current.Resolution = r; }
};

TEST_F(WindowLayoutTest, AdjacentMenuSlotsShareAnEdge) {
  for (const char* res : kResolutions) {
    Use(res);
    auto slots = MenuSlots();
    ASSERT_EQ(slots.size(), 5u);
    int edge = slots[0].Bottom.ToInt();
    EXPECT_TRUE(slots[0].Contains(Pixel(500).ToInt(), edge));
    EXPECT_TRUE(slots[1].Contains(Pixel(500).ToInt(), edge));
  }
}

TEST_F(WindowLayoutTest, Tables) {
  auto slots = MenuSlots();
  EXPECT_EQ(slots[0], (Box{320, 80, 640, 133}));
  EXPECT_EQ(slots[4], (Box{320, 292, 640, 345}));
  auto pages = Pagination();
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(pages[0], (Box{320, 365, 365, 397}));
  EXPECT_EQ(pages[5], (Box{595, 365, 640, 397}));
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

TEST_F(WindowLayoutTest, ConfirmButtonsNeverShareAPixel) {
  for (const char* res : kResolutions) {
    Use(res);
    auto conf = ConfirmOptions();
    EXPECT_LT(conf["yes"].Right.ToInt(), conf["no"].Left.ToInt()) << res;
  }
}

TEST_F(WindowLayoutTest, SettingsOptionsCentreTheChoices) {
  Use("1920x1080");
  // Size(0) = 24: 10 columns are 120 pixels, 6 are 72; gap 16; total 208.
  auto boxes = SettingsOptions(settings::Row::Fullscreen, {"Fullscreen", "Window"});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], (IntBox{956, 160, 1076, 266}));
  EXPECT_EQ(boxes[1], (IntBox{1092, 160, 1164, 266}));
  Use("1280x720");
  // Size(0) = 12: wide characters count two columns: 36 and 60; gap 11; total 107.
  boxes = SettingsOptions(settings::Row::WindowSize, {"全画面", "ウィンドウ"});
  EXPECT_EQ(boxes[0], (IntBox{654, 177, 690, 248}));
  EXPECT_EQ(boxes[1], (IntBox{701, 177, 761, 248}));
  EXPECT_TRUE(SettingsOptions(settings::Row::MusicVolume, {}).empty());
  EXPECT_THROW(SettingsOptions(settings::Row::None, {"a"}), util::Fault);
}

}  // namespace
}  // namespace game::layout
