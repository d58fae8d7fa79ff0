#pragma once
// Scene "title": new game, continue, settings and quit.
#include <optional>

#include "game/drawer/title/title.h"
#include "game/scene/scene.h"
#include "game/state/title/title.h"

namespace game::scene {

class Title : public Scene {
 public:
  util::Status Update(Game& game) override;
  void Draw(platform::Screen& screen) override;

  const state::Title& State() const { return state; }
  const std::optional<drawer::Title>& Drawer() const { return drawer; }

 private:
  state::Title state;
  std::optional<drawer::Title> drawer;
};

}  // namespace game::scene
