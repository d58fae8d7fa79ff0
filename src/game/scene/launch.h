#pragma once
// Scene "launch": the language menu; ten updates after a choice it loads the
// UI texts and catalogues of that language and goes to "preface".
#include <optional>

#include "game/drawer/launch/launch.h"
#include "game/scene/scene.h"
#include "game/state/launch/launch.h"
#include "game/util/tick.h"

namespace game::scene {

class Launch : public Scene {
 public:
  util::Status Update(Game& game) override;
  void Draw(platform::Screen& screen) override;

  const state::Launch& State() const { return state; }
  const std::optional<drawer::Launch>& Drawer() const { return drawer; }

 private:
  util::TickState submitTick;
  std::optional<drawer::Launch> drawer;
  state::Launch state;
};

}  // namespace game::scene
