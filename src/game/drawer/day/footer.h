#pragma once
// The bottom of the day screen: the footer bars, the speaker's name and the
// revealed line, the click indicator, the skip and history icons with their
// labels and the voice blips; and the history window over the whole screen.
#include "base/errors.h"
#include "game/state/day/day.h"
#include "platform/graphics.h"

namespace game::drawer::day {

class Footer {
 public:
  // After the room or open-view update (never while the history is open).
  util::Status Update(const state::Day& state);
  // The footer bar, the dialogue, the icons and the indicator.
  void Draw(platform::Screen& screen, const state::Day& state) const;
  // The history window; the caller draws it only while it is open.
  void DrawBacklog(platform::Screen& screen, const state::Day& state) const;
};

util::Result<Footer> NewFooter();

}  // namespace game::drawer::day
