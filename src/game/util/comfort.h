#pragma once
// Two comforts of the scenes that show lines (story and day): auto-advance,
// which moves on a while after a line is fully shown, and hiding the text
// and the header to look at the picture. A plain value kept in the scene's
// state; the scene copies AutoAdvance from the settings before an update and
// back (and stores it) when the update changed it.
#include <string>
#include <string_view>

#include "game/util/tick.h"
#include "platform/input.h"

namespace util {

// Updates auto-advance waits on a fully shown line before moving on: a
// second, and longer the more letters the line has (spaces are free).
int AutoAdvanceDelay(std::string_view text);

struct Comforts {
  bool AutoAdvance = false;
  bool Hidden = false;    // the text and the header are hidden
  int AutoAdvances = 0;   // lines moved on by auto-advance so far
  TickState AutoWait;     // named by the line it waits on, "" while none

  // The input of an update as far as it touches the comforts; true when it
  // is used up here and the scene must not act on it:
  // - while hidden, everything is; a click or a key shows the interface again;
  // - A turns auto-advance on, and off again;
  // - while auto-advance is on, any other click or key turns it off; that
  //   input is used up only where it would move the line on (`wouldAdvance`),
  //   so a select, a gift or a button still takes it;
  // - a right click or H hides the interface where `canHide`.
  bool HandleInput(const platform::InputSnapshot& in, bool canHide, bool wouldAdvance);
  // One update of auto-advance's wait on the line `lineKey`, while `waiting`
  // (the line is fully shown and a click would move it on); true on the
  // update it is time to move on. Hidden, it waits.
  bool Due(bool waiting, std::string_view lineKey, std::string_view text);
};

}  // namespace util
