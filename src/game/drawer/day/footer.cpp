#include "game/drawer/day/footer.h"

namespace game::drawer::day {

util::Result<Footer> NewFooter() { return Footer{}; }

util::Status Footer::Update(const state::Day&) { return {}; }

void Footer::Draw(platform::Screen&, const state::Day&) const {}

void Footer::DrawBacklog(platform::Screen&, const state::Day&) const {}

}  // namespace game::drawer::day
