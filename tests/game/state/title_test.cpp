// The title state's answers to its two questions. Quitting is asked of the
// scene (ExitGame); the state itself never ends the process.
#include "game/state/title/title.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/layout/window/window.h"
#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

namespace {

using game::layout::Box;

TEST(TitleStateTest, AnswersOfTheTwoQuestions) {
  platform::InputSnapshot in;
  testsupport::ExitTrap trap;  // an exit would throw
  game::settings::Current = game::settings::getDefaultSettings();
  game::settings::Current.Resolution = "1920x1080";
  struct Case {
    const char* id;
    const char* where;  // the button the answering click lands on, or "outside"
    bool startNewGame, exitGame;
    const char* selected;  // SelectedItem afterwards
  } cases[] = {
      {"newgame", "yes", true, false, "start"},
      {"newgame", "no", false, false, ""},
      {"exit-title", "yes", false, true, "exit"},
      {"exit-title", "outside", false, false, ""},
  };
  const auto options = game::layout::ConfirmOptions();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " on " + c.where);
    const Box where = options.contains(c.where) ? options.at(c.where) : Box{10, 10, 10, 10};
    game::state::Title s;
    s.SelectedItem = std::string(c.id) == "newgame" ? "start" : "exit";
    s.Confirm = game::confirmstate::NewConfirm(c.id);
    in = testsupport::At(where);
    ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
    in = testsupport::Release(where);
    ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
    EXPECT_FALSE(s.Confirm);
    EXPECT_EQ(s.StartNewGame, c.startNewGame);
    EXPECT_EQ(s.ExitGame, c.exitGame);
    EXPECT_EQ(s.SelectedItem, c.selected);
  }
  in = {};
}

TEST(TitleStateTest, KeysRunTheCommands) {
  testsupport::ScratchDir dir;  // the load page reads the slots of this folder
  game::settings::Current = game::settings::getDefaultSettings();
  game::settings::Current.Resolution = "1920x1080";
  game::settings::Current.Lang = "en";
  using platform::Key;
  struct Case {
    std::vector<Key> keys;  // one an update
    const char* menu;       // the menu page open afterwards
    const char* confirm;    // the question asked, "" for none
  } cases[] = {
      {{Key::Enter}, "", ""},  // no ring: Return does nothing here
      {{Key::Tab, Key::Enter}, "", "newgame"},
      {{Key::Right, Key::Right, Key::Enter}, "load", ""},
      {{Key::Down, Key::Down, Key::Enter}, "settings", ""},
      {{Key::Down, Key::Down, Key::Right, Key::Enter}, "", "exit-title"},
      // Esc closes the page that Return opened; the ring stays on its command.
      {{Key::Down, Key::Down, Key::Enter, Key::Escape, Key::Right, Key::Enter}, "", "exit-title"},
  };
  for (const auto& c : cases) {
    game::state::Title s;
    std::string trace;
    for (Key k : c.keys) {
      trace += std::string(platform::KeyName(k)) + " ";
      ASSERT_TRUE(s.Update(testsupport::FrameOf(testsupport::Key(k))));
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(game::menustate::ModeName(s.Menu.Mode), c.menu);
    EXPECT_EQ(s.Confirm ? s.Confirm->ID : "", c.confirm);
  }
}

}  // namespace
