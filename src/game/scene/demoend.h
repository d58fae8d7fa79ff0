#pragma once
// Scene "demoend": the save offer and the credits roll, then a fresh game
// from "preface".
#include <optional>

#include "game/drawer/demoend/demoend.h"
#include "game/scene/scene.h"
#include "game/state/demoend/demoend.h"

namespace game::scene {

class DemoEnd : public Scene, public Savable {
 public:
  util::Status Update(Game& game) override;
  void Draw(platform::Screen& screen) override;
  // The game is over: nothing of this scene lasts. A save made here keeps
  // the progress the night left ("demoend").
  void Save(savedata::Data&) override {}

  const state::DemoEnd& State() const { return state; }
  const std::optional<drawer::DemoEnd>& Drawer() const { return drawer; }

 private:
  state::DemoEnd state;
  std::optional<drawer::DemoEnd> drawer;
};

}  // namespace game::scene
