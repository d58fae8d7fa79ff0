#pragma once
// Scene "intro": the picture story, then "title".
#include <optional>

#include "game/drawer/intro/intro.h"
#include "game/scene/scene.h"
#include "game/state/intro/intro.h"

namespace game::scene {

class Intro : public Scene {
 public:
  util::Status Update(Game& game) override;
  void Draw(platform::Screen& screen) override;

  const state::Intro& State() const { return state; }

 private:
  state::Intro state;
  std::optional<drawer::Intro> drawer;
};

}  // namespace game::scene
