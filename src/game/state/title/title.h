#pragma once
// The title screen's commands: new game and quit ask first, continue and
// settings open the menu window's load and settings pages. Tab and the
// arrows move a focus ring over the commands, Return runs the one it is on.
#include <optional>
#include <string>

#include <vector>

#include "game/layout/title/title.h"
#include "game/util/focus.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

namespace game::state {

struct Title {
  menustate::Menu Menu;                          // closed, or open on Load or Settings
  std::optional<confirmstate::Confirm> Confirm;  // "newgame" or "exit-title"
  layout::title::LaunchMenuItem SelectedItem;    // the last command clicked or chosen by key
  util::Focus Focus;                             // over TitleFocusItems()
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
// The four commands in reading order, for the focus ring.
std::vector<util::FocusItem> TitleFocusItems();

}  // namespace game::state
