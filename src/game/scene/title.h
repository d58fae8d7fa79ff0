#pragma once
// Scene "title": new game, continue, settings and quit.
#include "game/drawer/title/title.h"
#include "game/scene/wrapper.h"
#include "game/state/title/title.h"

namespace game::scene {

class Title : public Wrapper<state::Title, drawer::Title> {
 public:
  util::Status Update(Game& game, const frame::Frame& f) override;
};

}  // namespace game::scene
