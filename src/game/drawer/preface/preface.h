#pragma once
// Draws the content warning and the logo cards.
#include <vector>

#include "game/state/preface/preface.h"
#include "game/util/animation.h"
#include "platform/text.h"

namespace game::drawer {

class Preface {
 public:
  util::Status Update(const state::Preface& state);
  void Draw(platform::Screen& screen) const;

 private:
  friend util::Result<Preface> NewPreface();

  util::TickCounter tick;  // restarted whenever the step or the logo changes
  state::Preface state;
  platform::Face font;
  util::Animation background;
  std::vector<platform::Image> logos;  // developer, publisher
};

util::Result<Preface> NewPreface();

}  // namespace game::drawer
