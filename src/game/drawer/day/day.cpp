#include "game/drawer/day/day.h"

namespace game::drawer {

util::Result<Day> NewDay(const state::Day&) { return Day{}; }

util::Status Day::Update(const state::Day&, const DayInput&) { return {}; }

void Day::Draw(platform::Screen&) const {}

}  // namespace game::drawer
