#pragma once
// Scene "intro": the picture story, then "title".
#include "game/drawer/intro/intro.h"
#include "game/scene/wrapper.h"
#include "game/state/intro/intro.h"

namespace game::scene {

class Intro : public Wrapper<state::Intro, drawer::Intro> {
 public:
  util::Status Update(Game& game, const frame::Frame& f) override;
};

}  // namespace game::scene
