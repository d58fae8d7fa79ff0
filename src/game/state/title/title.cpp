#include "game/state/title/title.h"

#include "base/log.h"
#include "platform/input.h"

namespace game::state {

layout::title::LaunchMenuItem GetHoveredLaunchMenuItem() {
  const auto& in = platform::Input();
  for (const auto& [item, box] : layout::title::LaunchMenu()) {
    if (box.Contains(in.cursorX, in.cursorY)) return item;
  }
  return "";
}

util::Status Title::Update() {
  if (Confirm) {
    Confirm->Update();
    if (Confirm->Value.empty()) return {};
    bool yes = Confirm->Value == "yes";
    if (Confirm->ID == "newgame" && yes) {
      StartNewGame = true;
      return {};
    }
    if (Confirm->ID == "exit-title" && yes) util::log::Fatal("game exited by player");
    Confirm.reset();
    SelectedItem.clear();
    return {};
  }
  if (Menu.Mode.empty() && platform::Input().left.released) {
    auto item = GetHoveredLaunchMenuItem();
    if (!item.empty()) SelectedItem = item;
    if (item == "start") Confirm = confirmstate::NewConfirm("newgame");
    if (item == "continue") Menu.Mode = "load";
    if (item == "settings") Menu.Mode = "settings";
    if (item == "exit") Confirm = confirmstate::NewConfirm("exit-title");
  }
  if (!Menu.Mode.empty()) return Menu.Update();
  return {};
}

}  // namespace game::state
