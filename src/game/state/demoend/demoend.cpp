#include "game/state/demoend/demoend.h"

#include "platform/input.h"

namespace game::state {

util::Status DemoEnd::Update() {
  if (!isLoaded) {
    Confirm = confirmstate::NewConfirm("save-demo");
    isLoaded = true;
  }
  if (Confirm) {
    Confirm->Update();
    if (Confirm->Value == "yes") {
      menustate::Menu fresh;
      fresh.Mode = "save";
      // The finished game is a game in progress: overwriting a used slot
      // asks first, as it does during play.
      fresh.HasCurrentData = true;
      Menu = std::move(fresh);
    }
    if (!Confirm->Value.empty()) Confirm.reset();
    return {};
  }
  if (!Menu.Mode.empty()) return Menu.Update();

  if (platform::AnyKeyHeld(platform::Input())) {
    if (Tick.Elapsed() < kRollEnd)
      Tick.Advance(2);
    else
      IsSceneOver = true;
  }
  Tick.Advance(1);
  return {};
}

}  // namespace game::state
