#include "game/windowstate/modalstate/modalstate.h"

namespace game::modalstate {

util::Result<std::optional<confirmstate::Answer>> Windows::Update() {
  if (confirm_) return confirmstate::UpdateOpen(confirm_);
  if (menu_.IsOpen()) {
    if (auto st = menu_.Update(); !st) return std::unexpected(st.error());
  }
  return std::nullopt;
}

}  // namespace game::modalstate
