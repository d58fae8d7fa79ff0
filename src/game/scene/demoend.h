#pragma once
// Scene "demoend": the save offer and the credits roll, then a fresh game
// from "preface".
#include "game/drawer/demoend/demoend.h"
#include "game/scene/wrapper.h"
#include "game/state/demoend/demoend.h"

namespace game::scene {

class DemoEnd : public Wrapper<state::DemoEnd, drawer::DemoEnd>, public Savable {
 public:
  util::Status Update(Game& game, const frame::Frame& f) override;
  // The game is over: nothing of this scene lasts. A save made here keeps
  // the progress the night left ("demoend").
  void Save(savedata::Data&) override {}
};

}  // namespace game::scene
