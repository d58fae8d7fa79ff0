#include "game/drawer/night/night.h"

namespace game::drawer {

util::Result<Night> NewNight() { return Night{}; }

util::Status Night::Update(const state::Night&) { return {}; }

void Night::Draw(platform::Screen&) const {}

}  // namespace game::drawer
