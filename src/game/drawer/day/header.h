#pragma once
// The day screen's header bar: chapter, date, the four buttons and one block
// per known survivor with a face that lights up and appeal and health
// counters that step towards the state's values.
#include "base/errors.h"
#include "game/state/day/day.h"
#include "platform/graphics.h"

namespace game::drawer::day {

class Header {
 public:
  // `tick` is the day drawer's update count (history-open updates not
  // counted); the counters step on its every fourth update.
  util::Status Update(const state::Day& state, int tick);
  // Nothing once a "shift" interrupt has hidden the header.
  void Draw(platform::Screen& screen, const state::Day& state) const;
};

util::Result<Header> NewHeader();

}  // namespace game::drawer::day
