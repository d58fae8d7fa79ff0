#pragma once
// The content warning and the two logo cards, each dismissed by a press.
#include "base/errors.h"
#include "game/frame/frame.h"
#include "game/util/tick.h"

namespace game::state {

using TitleStep = int;
inline constexpr TitleStep kStepWarning = 0, kStepLogos = 1;

struct Preface {
  TitleStep Step = kStepWarning;
  util::TickCounter StepTick;  // restarted at every accepted press
  int CurrentLogoIndex = 0;     // 0 developer, 1 publisher
  bool IsSceneOver = false;     // the press on the publisher's logo

  util::Status Update(const frame::Frame& f);
};

}  // namespace game::state
