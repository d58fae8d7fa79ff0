// The title state's answers to its two questions. Quitting is asked of the
// scene (ExitGame); the state itself never ends the process.
#include "game/state/title/title.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "platform/input.h"
#include "support/support.h"

namespace {

void at(int lx, int ly, bool released) {
  platform::InputSnapshot in;
  in.cursorX = lx * 2;  // 1920x1080: two pixels per unit
  in.cursorY = ly * 2;
  in.left.released = released;
  platform::SetInput(in);
}

TEST(TitleStateTest, AnswersOfTheTwoQuestions) {
  testsupport::ExitTrap trap;  // an exit would throw
  game::settings::Current = game::settings::getDefaultSettings();
  game::settings::Current.Resolution = "1920x1080";
  struct Case {
    const char* id;
    int x, y;  // where the answering click lands
    bool startNewGame, exitGame;
    const char* selected;  // SelectedItem afterwards
  } cases[] = {
      {"newgame", 300, 270, true, false, "start"},
      {"newgame", 660, 270, false, false, ""},
      {"exit-title", 300, 270, false, true, "exit"},
      {"exit-title", 100, 100, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.x));
    game::state::Title s;
    s.SelectedItem = std::string(c.id) == "newgame" ? "start" : "exit";
    s.Confirm = game::confirmstate::NewConfirm(c.id);
    at(c.x, c.y, false);
    ASSERT_TRUE(s.Update());
    at(c.x, c.y, true);
    ASSERT_TRUE(s.Update());
    EXPECT_FALSE(s.Confirm);
    EXPECT_EQ(s.StartNewGame, c.startNewGame);
    EXPECT_EQ(s.ExitGame, c.exitGame);
    EXPECT_EQ(s.SelectedItem, c.selected);
  }
  platform::SetInput({});
}

}  // namespace
