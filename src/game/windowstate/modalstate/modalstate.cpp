#include "game/windowstate/modalstate/modalstate.h"

namespace game::modalstate {

util::Result<std::optional<confirmstate::Answer>> Windows::Update() {
  if (confirm_) return confirmstate::UpdateOpen(confirm_);
  if (menu_.IsOpen()) {
    TRY(menu_.Update());
  }
  return std::nullopt;
}

}  // namespace game::modalstate
