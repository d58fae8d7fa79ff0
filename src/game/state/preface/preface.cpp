#include "game/state/preface/preface.h"

#include "platform/input.h"

namespace game::state {

bool Preface::Update() {
  StepTick.Advance(1);
  if (!platform::AnyKeyPressed(platform::Input())) return false;
  StepTick.Reset();
  if (Step == kStepWarning) {
    Step = kStepLogos;
    return false;
  }
  if (CurrentLogoIndex == 0) {
    CurrentLogoIndex = 1;
    return false;
  }
  return true;
}

}  // namespace game::state
