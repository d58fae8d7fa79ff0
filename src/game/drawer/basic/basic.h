#pragma once
// Draws a story scene from a copy of its state: the layered picture centred
// at the top, the speaker's name and the revealed line below, captions, the
// "next" indicator and the black fades. Plays the voice blips of a line
// being revealed. Changes nothing in the state.
#include <map>
#include <string>

#include "game/cake/cake.h"
#include "game/state/basic/basic.h"
#include "game/util/animation.h"
#include "game/util/fx.h"
#include "game/util/tick.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer {

class Basic {
 public:
  util::Status Update(const state::Basic& state);
  void Draw(platform::Screen& screen) const;

  // Pixel positions of the dialogue block at the current resolution.
  static int DialogueMainWidth();
  static int DialogueLeftX();
  static double DialogueRightX();
  static int NameX();

 private:
  friend util::Result<Basic> NewBasic();
  void drawDialogue(platform::Screen& screen, const script::BasicScript& cmd) const;

  state::Basic state_;
  platform::Face font_;
  std::map<std::string, cake::Cake> cakeMap_;
  util::Animation indicator_;
  util::FX survivorVoice_;
  util::FX yorieVoice_;
  util::TickState voiceTick_;
};

util::Result<Basic> NewBasic();

}  // namespace game::drawer
