#pragma once
// A timer that counts the updates spent in a phase: a TickCounter plus the
// phase it counts, as a typed value rather than a name. Changing the phase
// starts the count again. Use std::optional<P> for a timer that has no phase
// until its owner first sets one.
#include <utility>

#include "game/util/tick.h"

namespace util {

template <typename Phase>
struct PhaseTimer : TickCounter {
  Phase phase{};

  void Change(Phase next) {
    phase = std::move(next);
    t = 0;
    d = 0;
  }
  // Starts the count again only when the phase is another one.
  void Follow(const Phase& next) {
    if (!(phase == next)) Change(next);
  }
};

}  // namespace util
