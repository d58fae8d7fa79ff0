#pragma once
// Draws the language menu and plays its hover and submit sounds.
#include <map>
#include <string>

#include "game/state/launch/launch.h"
#include "game/util/animation.h"
#include "game/util/fx.h"
#include "game/util/phase.h"
#include "game/util/tick.h"
#include "platform/text.h"

namespace game::drawer {

// Waiting until a language is chosen; the submit sound plays once it is.
enum class SubmitPhase { Waiting, Chosen };

class Launch {
 public:
  util::Status Update(const state::Launch& state, const std::string& hovered);
  void Draw(platform::Screen& screen) const;

  const util::PhaseTimer<SubmitPhase>& Submit() const { return submit; }
  const util::TickState& Hovered() const { return hoveredOptionID; }

 private:
  friend util::Result<Launch> NewLaunch();

  util::TickCounter tick;
  util::PhaseTimer<SubmitPhase> submit;
  state::Launch state;
  util::TickState hoveredOptionID;
  platform::Face font;
  util::Animation title;  // loaded with the menu, shown by the title screen
  std::map<std::string, util::Animation> backgroundMap;
  util::FX hoverFX, submitFX;
};

util::Result<Launch> NewLaunch();

}  // namespace game::drawer
