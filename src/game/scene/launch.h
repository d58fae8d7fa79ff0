#pragma once
// Scene "launch": the language menu; ten updates after a choice it loads the
// UI texts and catalogues of that language and goes to "preface".
#include "game/drawer/launch/launch.h"
#include "game/scene/wrapper.h"
#include "game/state/launch/launch.h"
#include "game/util/tick.h"

namespace game::scene {

class Launch : public Wrapper<state::Launch, drawer::Launch> {
 public:
  util::Status Update(Game& game, const frame::Frame& f) override;

 private:
  util::TickCounter submitTick;  // updates since a language was chosen
};

}  // namespace game::scene
