#include "game/drawer/day/gift.h"

namespace game::drawer::day {

util::Result<Gift> NewGift() { return Gift{}; }

util::Status Gift::Update(const state::Day&) { return {}; }

void Gift::DrawPopup(platform::Screen&, const state::Day&, const std::string&, double) const {}

void Gift::Draw(platform::Screen&, const state::Day&) const {}

}  // namespace game::drawer::day
