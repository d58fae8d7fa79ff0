#include "game/layout/window/window.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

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

// A click on any button of the two windows lands inside its window (a click
// outside closes the menu or answers "no"), and no two buttons of a window
// share a screen pixel, so a click picks one; one row per slot of a page and
// one button per page.
TEST_F(WindowLayoutTest, EveryButtonLiesInsideItsWindowAndApart) {
  auto inside = [](const Box& b, const Box& outer) {
    return outer.Left <= b.Left && b.Right <= outer.Right && outer.Top <= b.Top && b.Bottom <= outer.Bottom;
  };
  auto apart = [](const Box& a, const Box& b) {
    return a.Right.ToInt() < b.Left.ToInt() || b.Right.ToInt() < a.Left.ToInt() ||
           a.Bottom.ToInt() < b.Top.ToInt() || b.Bottom.ToInt() < a.Top.ToInt();
  };
  const Box panel = menustate::kPanelBox;
  ASSERT_EQ(MenuSlots().size(), static_cast<std::size_t>(menustate::kSlotsPerPage));
  ASSERT_EQ(Pagination().size(), static_cast<std::size_t>(menustate::kPages));
  ASSERT_EQ(SettingsRows().size(), static_cast<std::size_t>(settings::kRows));
  ASSERT_EQ(SettingsArrowIcons().size(), static_cast<std::size_t>(settings::kRows));
  for (const char* res : kResolutions) {
    SCOPED_TRACE(res);
    Use(res);
    auto slots = MenuSlots();
    std::vector<Box> buttons = Pagination();  // apart from each other and from the rows
    buttons.push_back(menustate::kXIconBox);
    for (const auto& s : slots) EXPECT_TRUE(inside(s, panel));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_TRUE(inside(buttons[i], panel)) << "button " << i;
      for (const auto& s : slots) EXPECT_TRUE(apart(buttons[i], s)) << "button " << i;
      for (std::size_t j = i + 1; j < buttons.size(); ++j) EXPECT_TRUE(apart(buttons[i], buttons[j])) << i << " " << j;
    }
    // The settings page: its rows in the panel, clear of the close icon, the
    // first ones on the slot rows; each row's arrows and readout within it.
    auto rows = SettingsRows();
    auto arrows = SettingsArrowIcons();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto row = static_cast<settings::Row>(i + 1);
      EXPECT_TRUE(inside(rows[i], panel)) << "row " << i + 1;
      EXPECT_TRUE(apart(rows[i], menustate::kXIconBox)) << "row " << i + 1;
      if (i < slots.size()) {
        EXPECT_EQ(rows[i], slots[i]) << "row " << i + 1;
      }
      EXPECT_TRUE(inside(arrows[i].Left, rows[i])) << "row " << i + 1;
      EXPECT_TRUE(inside(arrows[i].Right, rows[i])) << "row " << i + 1;
      EXPECT_TRUE(inside(SettingsReadout(row), rows[i])) << "row " << i + 1;
      EXPECT_LT(arrows[i].Left.Right.ToInt(), SettingsReadout(row).Left.ToInt()) << "row " << i + 1;
      EXPECT_LT(SettingsReadout(row).Right.ToInt(), arrows[i].Right.Left.ToInt()) << "row " << i + 1;
    }
    for (const auto& [name, b] : ConfirmOptions()) EXPECT_TRUE(inside(b, confirmstate::kDialogBox)) << name;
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
  // The sixth row, below the slot rows: 345..398 at 4/3 is 460..531.
  boxes = SettingsOptions(settings::Row::AutoAdvance, {"Off"});
  EXPECT_EQ(boxes[0], (IntBox{698, 460, 716, 531}));
  EXPECT_THROW(SettingsOptions(settings::Row::None, {"a"}), util::Fault);
  EXPECT_THROW(SettingsOptions(static_cast<settings::Row>(settings::kRows + 1), {"a"}), util::Fault);
}

}  // namespace
}  // namespace game::layout
