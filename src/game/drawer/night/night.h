#pragma once
// Draws a night from the night state: the heroine's cake with its slide and
// effects, the whisper's falling letters, the drifting replies, the intro
// card, the skip button, the game-over sequence and the windows. Plays the
// heroine's voice blips and the replies' sounds. Changes nothing in the state.
#include "base/errors.h"
#include "game/state/night/night.h"
#include "platform/graphics.h"

namespace game::drawer {

class Night {
 public:
  // Once per update, after the state's update.
  util::Status Update(const state::Night& state);
  // Once per frame.
  void Draw(platform::Screen& screen) const;

 private:
  friend util::Result<Night> NewNight();
};

// Loads every fixed asset of the night screen; the first load error is returned.
util::Result<Night> NewNight();

}  // namespace game::drawer
