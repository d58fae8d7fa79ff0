#include "game/state/exhibitionend/exhibitionend.h"

#include "platform/input.h"

namespace game::state {

util::Status ExhibitionEnd::Update() {
  if (platform::AnyKeyPressed(platform::Input())) IsSceneOver = true;
  return {};
}

}  // namespace game::state
