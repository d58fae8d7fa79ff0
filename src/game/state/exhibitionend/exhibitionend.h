#pragma once
// The exhibition end card waits for a press of any key.
#include "base/errors.h"
#include "game/frame/frame.h"

namespace game::state {

struct ExhibitionEnd {
  bool IsSceneOver = false;  // any key was pressed: start over

  util::Status Update(const frame::Frame& f);
};

}  // namespace game::state
