/*
 * Counts ticks on the current card and, on any key press, restarts the count and moves from the
 * warning to the first logo, then the second, then ends the scene.
 */
#include "game/state/preface/preface.h"

#include "platform/input.h"

namespace game::state {

util::Status Preface::Update(const frame::Frame& f) {
  StepTick.Advance(1);
  if (!platform::AnyKeyPressed(f.Input)) return {};
  StepTick.Reset();
  if (Step == kStepWarning) {
    Step = kStepLogos;
  } else if (CurrentLogoIndex == 0) {
    CurrentLogoIndex = 1;
  } else {
    IsSceneOver = true;
  }
  return {};
}

}  // namespace game::state
