#pragma once
// The gift windows of the day screen: the popup describing the item under
// the cursor while the player chooses, the confirmation asking whether to
// give the item, and the result.
#include <string>

#include "base/errors.h"
#include "game/state/day/day.h"
#include "platform/graphics.h"

namespace game::drawer::day {

class Gift {
 public:
  // The result, then the confirmation.
  util::Status Update(const state::Day& state);
  // The item popup, inside the room: `roomDy` is the room's quake offset in
  // screen pixels (the panel moves with it, its texts do not).
  void DrawPopup(platform::Screen& screen, const state::Day& state, const std::string& hoveredItem,
                 double roomDy) const;
  // The result, then the confirmation.
  void Draw(platform::Screen& screen, const state::Day& state) const;
};

util::Result<Gift> NewGift();

}  // namespace game::drawer::day
