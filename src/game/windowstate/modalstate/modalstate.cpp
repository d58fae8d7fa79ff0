/*
 * Sends one update to the dialog if it is open, otherwise to the menu if that is open.
 */
#include "game/windowstate/modalstate/modalstate.h"

namespace game::modalstate {

util::Result<std::optional<confirmstate::Answer>> Windows::Update(const frame::Frame& f) {
  if (confirm_) return confirmstate::UpdateOpen(confirm_, f);
  if (menu_.IsOpen()) {
    TRY(menu_.Update(f));
  }
  return std::nullopt;
}

}  // namespace game::modalstate
