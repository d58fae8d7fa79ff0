/*
 * Ends the exhibition card on the first update whose input has any key pressed.
 */
#include "game/state/exhibitionend/exhibitionend.h"

#include "platform/input.h"

namespace game::state {

util::Status ExhibitionEnd::Update(const frame::Frame& f) {
  if (platform::AnyKeyPressed(f.Input)) IsSceneOver = true;
  return {};
}

}  // namespace game::state
