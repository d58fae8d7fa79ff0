#pragma once
// The title screen's commands: new game and quit ask first, continue and
// settings open the menu window's load and settings pages.
#include <optional>
#include <string>

#include "game/layout/title/title.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

namespace game::state {

struct Title {
  menustate::Menu Menu;                          // closed, or open on Load or Settings
  std::optional<confirmstate::Confirm> Confirm;  // "newgame" or "exit-title"
  layout::title::LaunchMenuItem SelectedItem;    // the last command clicked
  bool StartNewGame = false;                     // "newgame" answered "yes"
  bool ExitGame = false;                         // "exit-title" answered "yes": the scene ends the game

  // One update of input. While the menu window or a confirmation is open it
  // takes the update and the commands wait.
  util::Status Update(const frame::Frame& f);

 private:
  void answered(const confirmstate::Answer& answer);
};

// The command under the cursor, "" for none.
layout::title::LaunchMenuItem GetHoveredLaunchMenuItem(const platform::InputSnapshot& in);

}  // namespace game::state
