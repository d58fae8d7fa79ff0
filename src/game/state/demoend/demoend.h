#pragma once
// The demo end: the offer to save the finished game, then the credits roll.
// A held any-key runs the roll three times as fast; once the roll has
// reached kRollEnd a held key ends the scene.
#include <optional>

#include "game/util/tick.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

namespace game::state {

struct DemoEnd {
  // Tick of the roll from which the prompt shows and a key ends the scene.
  static constexpr int kRollEnd = 980;

  std::optional<confirmstate::Confirm> Confirm;  // "save-demo"
  menustate::Menu Menu;                          // closed, or open on Save
  util::TickCounter Tick;                        // the credits roll
  bool IsSceneOver = false;
  bool isLoaded = false;

  // The offer first; "yes" opens the menu's save page, and the roll starts
  // once the menu is closed; "no" starts the roll at once. While the dialog
  // or the menu is open (modalstate::Windows), nothing else runs. Returns the
  // menu's error (a slot list that cannot be read).
  util::Status Update(const frame::Frame& f);

  bool IsRolling() const { return isLoaded && !Confirm && !Menu.IsOpen(); }
};

}  // namespace game::state
