// The menu window and a confirmation embedded together: whichever is open
// takes the owner's update; an answered dialog closes and reports once.
#include "game/windowstate/modalstate/modalstate.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "platform/input.h"
#include "support/support.h"

namespace {

using game::modalstate::Windows;

// Logical units to screen pixels at 1920x1080 (two per unit).
void at(int lx, int ly, bool released = false) {
  platform::InputSnapshot in;
  in.cursorX = lx * 2;
  in.cursorY = ly * 2;
  in.left.released = released;
  platform::SetInput(in);
}

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
  }
  void TearDown() override { platform::SetInput({}); }

  std::optional<game::confirmstate::Answer> update() {
    auto r = Windows(menu, confirm).Update();
    EXPECT_TRUE(r);
    return r ? *r : std::nullopt;
  }

  testsupport::ScratchDir dir;
  game::menustate::Menu menu;
  std::optional<game::confirmstate::Confirm> confirm;
};

TEST_F(ModalTest, ClosedWindowsTakeNothing) {
  Windows windows(menu, confirm);
  EXPECT_FALSE(windows.IsOpen());
  at(300, 270, true);
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.modeTick.Elapsed(), 0);
  EXPECT_FALSE(game::confirmstate::UpdateOpen(confirm));
}

TEST_F(ModalTest, AnAnsweredDialogClosesAndReportsOnce) {
  struct Case {
    const char* name;
    int x, y;
    const char* value;
  } cases[] = {{"yes", 300, 270, "yes"}, {"no", 660, 270, "no"}, {"outside", 100, 100, "no"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Windows(menu, confirm).Ask("exit");
    EXPECT_TRUE(Windows(menu, confirm).IsOpen());
    at(c.x, c.y, true);
    EXPECT_FALSE(update());  // the dialog's first update never answers
    auto answer = update();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ID, "exit");
    EXPECT_EQ(answer->Value, c.value);
    EXPECT_EQ(answer->Yes(), std::string(c.value) == "yes");
    EXPECT_FALSE(confirm);
    EXPECT_FALSE(Windows(menu, confirm).IsOpen());
    EXPECT_FALSE(update());
  }
  // A click between the buttons leaves the question open.
  Windows(menu, confirm).Ask("exit");
  at(480, 270, true);
  EXPECT_FALSE(update());
  EXPECT_FALSE(update());
  EXPECT_TRUE(confirm);
}

TEST_F(ModalTest, TheMenuTakesTheUpdateUntilItClosesItself) {
  Windows(menu, confirm).Open("settings");
  EXPECT_TRUE(Windows(menu, confirm).IsOpen());
  at(10, 10, true);  // the release of the opening click does not act
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.modeTick.name, "settings");
  EXPECT_EQ(menu.Mode, "settings");
  at(10, 10, true);  // outside the panel: closes
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.Mode, "");
  EXPECT_FALSE(Windows(menu, confirm).IsOpen());
}

TEST_F(ModalTest, AnOpenDialogComesBeforeTheMenu) {
  Windows windows(menu, confirm);
  windows.Open("settings");
  windows.Ask("exit");
  at(0, 0);
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.modeTick.name, "");  // the menu did not run
  EXPECT_EQ(confirm->tick.Elapsed(), 1);
}

}  // namespace
