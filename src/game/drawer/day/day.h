#pragma once
// Draws the day screen from the day state: the date card, the room with its
// survivors and items, the characters, cut-ins and the heroine's open view,
// the footer with the dialogue, the header, the gift windows, the history
// window, the interrupt overlays and the fade-out. Plays the day's sounds.
// Changes nothing in the state.
#include "base/errors.h"
#include "game/drawer/day/footer.h"
#include "game/drawer/day/gift.h"
#include "game/drawer/day/header.h"
#include "game/state/day/day.h"
#include "platform/graphics.h"

namespace game::drawer {

// What the day scene asked the state before the state's update.
struct DayInput {
  std::string HoveredSD;    // survivor figure under the cursor
  std::string HoveredItem;  // inventory item under the cursor
};

class Day {
 public:
  // Once per update, after the state's update.
  util::Status Update(const state::Day& state, const DayInput& input);
  // Once per frame.
  void Draw(platform::Screen& screen) const;

 private:
  friend util::Result<Day> NewDay(const state::Day& state);
};

// Loads every fixed asset of the day screen; the first load error is returned.
util::Result<Day> NewDay(const state::Day& state);

}  // namespace game::drawer
