#pragma once
// Scene "preface": the content warning and logo cards, then "intro".
#include <optional>

#include "game/drawer/preface/preface.h"
#include "game/scene/scene.h"
#include "game/state/preface/preface.h"

namespace game::scene {

class Preface : public Scene {
 public:
  util::Status Update(Game& game) override;
  void Draw(platform::Screen& screen) override;

  const state::Preface& State() const { return state; }

 private:
  state::Preface state;
  std::optional<drawer::Preface> drawer;
};

}  // namespace game::scene
