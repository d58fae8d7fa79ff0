#include "game/drawer/day/header.h"

namespace game::drawer::day {

util::Result<Header> NewHeader() { return Header{}; }

util::Status Header::Update(const state::Day&, int) { return {}; }

void Header::Draw(platform::Screen&, const state::Day&) const {}

}  // namespace game::drawer::day
