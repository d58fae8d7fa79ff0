#pragma once
// Scene "preface": the content warning and logo cards, then "intro".
#include "game/drawer/preface/preface.h"
#include "game/scene/wrapper.h"
#include "game/state/preface/preface.h"

namespace game::scene {

class Preface : public Wrapper<state::Preface, drawer::Preface> {
 public:
  util::Status Update(Game& game, const frame::Frame& f) override;
};

}  // namespace game::scene
