#pragma once
// Draws the intro's pictures and captions and plays the voice blip.
#include <map>
#include <string>

#include "game/state/intro/intro.h"
#include "game/util/animation.h"
#include "game/util/fx.h"
#include "platform/text.h"

namespace game::drawer {

class Intro {
 public:
  util::Status Update(const state::Intro& state);
  void Draw(platform::Screen& screen) const;

 private:
  friend util::Result<Intro> NewIntro();

  void drawPicture(platform::Screen& screen, const std::string& name, double dy) const;

  state::Intro state;
  platform::Face font;
  std::map<std::string, util::Animation> frames;  // picture name -> animation
  util::TickCounter voiceTick;                    // never restarted
  util::FX survivorVoice;
};

util::Result<Intro> NewIntro();

}  // namespace game::drawer
