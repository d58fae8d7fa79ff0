// The menu window and a confirmation embedded together: whichever is open
// takes the owner's update; an answered dialog closes and reports once.
#include "game/windowstate/modalstate/modalstate.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/layout/window/window.h"
#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

namespace {

using game::layout::Box;
using game::modalstate::Windows;
using testsupport::Release;

const Box kYes = game::layout::ConfirmOptions().at("yes");
const Box kNo = game::layout::ConfirmOptions().at("no");
// Outside both the dialog and the menu's panel.
const Box kOutside{10, 10, 10, 10};

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
  }

  std::optional<game::confirmstate::Answer> update() {
    auto r = Windows(menu, confirm).Update(testsupport::FrameOf(in));
    EXPECT_TRUE(r);
    return r ? *r : std::nullopt;
  }

  testsupport::ScratchDir dir;
  game::menustate::Menu menu;
  std::optional<game::confirmstate::Confirm> confirm;
  platform::InputSnapshot in;  // what the player does on the next update
};

TEST_F(ModalTest, ClosedWindowsTakeNothing) {
  Windows windows(menu, confirm);
  EXPECT_FALSE(windows.IsOpen());
  in = Release(kYes);
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.modeTick.Elapsed(), 0);
  EXPECT_FALSE(game::confirmstate::UpdateOpen(confirm, testsupport::FrameOf(in)));
}

TEST_F(ModalTest, AnAnsweredDialogClosesAndReportsOnce) {
  struct Case {
    const char* name;
    Box where;
    const char* value;
  } cases[] = {{"yes", kYes, "yes"}, {"no", kNo, "no"}, {"outside", kOutside, "no"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Windows(menu, confirm).Ask("exit");
    EXPECT_TRUE(Windows(menu, confirm).IsOpen());
    in = Release(c.where);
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
  in = Release(Box{(kYes.Right + kNo.Left) / 2, kYes.Top, (kYes.Right + kNo.Left) / 2, kYes.Bottom});
  EXPECT_FALSE(update());
  EXPECT_FALSE(update());
  EXPECT_TRUE(confirm);
}

TEST_F(ModalTest, TheMenuTakesTheUpdateUntilItClosesItself) {
  Windows(menu, confirm).Open(game::menustate::MenuMode::Settings);
  EXPECT_TRUE(Windows(menu, confirm).IsOpen());
  in = Release(kOutside);  // the release of the opening click does not act
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.modeTick.phase, game::menustate::MenuMode::Settings);
  EXPECT_EQ(menu.Mode, game::menustate::MenuMode::Settings);
  in = Release(kOutside);  // outside the panel: closes
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.Mode, game::menustate::MenuMode::Closed);
  EXPECT_FALSE(Windows(menu, confirm).IsOpen());
}

TEST_F(ModalTest, AnOpenDialogComesBeforeTheMenu) {
  Windows windows(menu, confirm);
  windows.Open(game::menustate::MenuMode::Settings);
  windows.Ask("exit");
  in = testsupport::At(0, 0);
  EXPECT_FALSE(update());
  EXPECT_EQ(menu.modeTick.phase, game::menustate::MenuMode::Closed);  // the menu did not run
  EXPECT_EQ(confirm->tick.Elapsed(), 1);
}

}  // namespace
