#include "game/windowstate/confirmstate/confirmstate.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "platform/input.h"

namespace {

using game::confirmstate::Confirm;

// Screen pixels at 1920x1080: two per logical unit.
void at(int lx, int ly, bool released, bool pressed = false) {
  platform::InputSnapshot in;
  in.cursorX = lx * 2;
  in.cursorY = ly * 2;
  in.left.released = released;
  in.left.pressed = pressed;
  in.left.duration = pressed ? 1 : 0;
  platform::SetInput(in);
}

class ConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override { game::settings::Current.Resolution = "1920x1080"; }
  void TearDown() override { platform::SetInput({}); }
};

TEST_F(ConfirmTest, FirstUpdateReleaseIsNoAnswerEvenOnAButton) {
  auto c = game::confirmstate::NewConfirm("newgame");
  at(300, 270, true);  // on "yes"
  c.Update();
  EXPECT_EQ(c.Value, "");
  c.Update();
  EXPECT_EQ(c.Value, "yes");
}

TEST_F(ConfirmTest, AnswersOnReleaseByPlace) {
  struct Case {
    const char* name;
    int x, y;
    const char* want;
  } cases[] = {
      {"yes button", 300, 270, "yes"},
      {"no button", 660, 270, "no"},
      {"yes button's edge", 225, 245, "yes"},
      {"outside the box", 100, 100, "no"},
      {"just outside the box", 761, 200, "no"},
      {"between the buttons", 480, 270, ""},
      {"box frame above the buttons", 480, 200, ""},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto c = game::confirmstate::NewConfirm("exit-title");
    at(0, 0, false);
    c.Update();
    at(tc.x, tc.y, true);
    c.Update();
    EXPECT_EQ(c.Value, tc.want);
  }
}

TEST_F(ConfirmTest, PressWithoutReleaseIsNoAnswer) {
  auto c = game::confirmstate::NewConfirm("newgame");
  c.Update();
  at(300, 270, false, true);
  c.Update();
  at(100, 100, false, false);
  c.Update();
  EXPECT_EQ(c.Value, "");
}

TEST_F(ConfirmTest, HoveredOption) {
  at(300, 270, false);
  EXPECT_EQ(game::confirmstate::GetHoveredConfirmOption(), "yes");
  at(700, 290, false);
  EXPECT_EQ(game::confirmstate::GetHoveredConfirmOption(), "no");
  at(480, 270, false);
  EXPECT_EQ(game::confirmstate::GetHoveredConfirmOption(), "");
}

}  // namespace
