#include "game/state/demoend/demoend.h"

#include "game/windowstate/modalstate/modalstate.h"
#include "platform/input.h"

namespace game::state {

util::Status DemoEnd::Update(const frame::Frame& f) {
  modalstate::Windows windows(Menu, Confirm);
  if (!isLoaded) {
    windows.Ask("save-demo");
    isLoaded = true;
  }
  if (windows.IsOpen()) {
    TRY_ASSIGN(auto answer, windows.Update(f));
    if (answer && answer->Yes()) {
      menustate::Menu fresh;
      // The finished game is a game in progress: overwriting a used slot
      // asks first, as it does during play.
      fresh.HasCurrentData = true;
      Menu = std::move(fresh);
      windows.Open(menustate::MenuMode::Save);
    }
    return {};
  }

  if (platform::AnyKeyHeld(f.Input)) {
    if (Tick.Elapsed() < kRollEnd)
      Tick.Advance(2);
    else
      IsSceneOver = true;
  }
  Tick.Advance(1);
  return {};
}

}  // namespace game::state
