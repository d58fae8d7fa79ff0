/*
 * Plays the intro from the intro state. NewIntro loads one looping animation per picture name,
 * plus the voice sound. Update copies the state, advances every animation and plays the voice blip
 * at the state's letter rate. Draw fills the screen with black, then paints the current phase's
 * picture; in the first two phases it also draws the shown caption.
 */
#include "game/drawer/intro/intro.h"

#include <algorithm>

#include "game/drawer/text.h"
#include "game/layout/night/night.h"
#include "game/layout/screen/screen.h"

namespace game::drawer {

util::Result<Intro> NewIntro() {
  Intro d;
  d.font = util::fontutil::LoadFont();
  for (const char* name : {"1", "2", "3-1", "3-2", "4", "5", "6", "7"}) {
    std::string n(name);
    // Picture "7" is built with a speed of 9, every other picture with 3.
    TRY_ASSIGN_WRAP(auto anim, util::NewAnimation("images/intro/" + n, n == "7" ? 9 : 3, true),
                    "failed to load intro image {}", n);
    d.frames[n] = std::move(anim);
  }
  TRY_ASSIGN(auto voice, util::LoadFXFromOGG("fx/survivor_voice.ogg"));
  d.survivorVoice = std::move(voice);
  return d;
}

util::Status Intro::Update(const state::Intro& s) {
  voiceTick.Advance(1);
  for (auto& [_, anim] : frames) anim.Update(1);
  state = s;
  // The callback follows state.TicksPerLetter(). It plays only while the message is still being
  // revealed and is nonempty.
  voiceTick.Every(1, state.TicksPerLetter(), [&](int) {
    if (!state.ShouldMessageFullyShown && !state.ShownMsg.empty()) survivorVoice.Play();
  });
  return {};
}

void Intro::drawPicture(platform::Screen& screen, const std::string& name, double dy) const {
  auto it = frames.find(name);
  if (it == frames.end()) return;
  auto o = layout::night::Option();
  o.geo.Translate(0, dy);
  it->second.Draw(screen, o);
}

void Intro::Draw(platform::Screen& screen) const {
  const int n = state.FrameTick.phase;
  int w = layout::ScreenWidth(), h = layout::ScreenHeight();
  screen.FillRect(0, 0, w, h, platform::Color::Black());
  if (n < 0 || n >= static_cast<int>(state::kIntroFrames.size())) return;
  int t = state.FrameTick.Elapsed();
  // Until the phase's delay has passed, only black is shown.
  if (t < state::kIntroFrames[n].delay) return;
  double s = layout::night::Scale();
  static const char* kPictures[7] = {"1", "2", nullptr, "4", "5", "6", "7"};
  // Phase 2 draws two sliding pictures. "3-1" rises from 20 units up to rest over ticks 0 to 50;
  // at t=25 it sits at -10*s. "3-2" appears at t=50 and settles from 10 units down over the next
  // 50 ticks.
  if (n == 2) {
    double p = std::min(1.0, t / 50.0);
    drawPicture(screen, "3-1", (-20 + 20 * p) * s);
    if (t >= 50) {
      double q = std::min(1.0, (t - 50) / 50.0);
      drawPicture(screen, "3-2", (10 - 10 * q) * s);
    }
  } else {
    drawPicture(screen, kPictures[n], 0);
  }
  if (n == 0) DrawTextCentered(screen, font, state.ShownMsg, 1, w / 4.0, 90 * s);
  if (n == 1) DrawTextCentered(screen, font, state.ShownMsg, 1, w / 2.0, 155 * s);
}

}  // namespace game::drawer
