#pragma once
// What one update reads from outside the state it updates. The scene manager
// builds one per update from the platform's snapshot and the settings and
// hands it down (scene, state, drawer, windows); nothing under it reads the
// input or the settings from anywhere else, so an update is a function of its
// arguments and a test builds the frame it wants.
#include "game/settings/settings.h"
#include "platform/input.h"

namespace game::frame {

struct Frame {
  // What the player does on this update (a scene sees only the presses made
  // while it was current).
  const platform::InputSnapshot& Input;
  const settings::Settings& Settings;
};

}  // namespace game::frame
