#include "game/state/title/title.h"

#include "game/windowstate/modalstate/modalstate.h"
#include "platform/input.h"

namespace game::state {

layout::title::LaunchMenuItem GetHoveredLaunchMenuItem(const platform::InputSnapshot& in) {
  for (const auto& [item, box] : layout::title::LaunchMenu()) {
    if (box.Contains(in.cursorX, in.cursorY)) return item;
  }
  return "";
}

util::Status Title::Update(const frame::Frame& f) {
  modalstate::Windows windows(Menu, Confirm);
  if (windows.IsOpen()) {
    TRY_ASSIGN(auto answer, windows.Update(f));
    if (answer) answered(*answer);
    return {};
  }
  if (f.Input.left.released) {
    auto item = GetHoveredLaunchMenuItem(f.Input);
    if (!item.empty()) SelectedItem = item;
    if (item == "start") windows.Ask("newgame");
    if (item == "continue") windows.Open(menustate::MenuMode::Load);
    if (item == "settings") windows.Open(menustate::MenuMode::Settings);
    if (item == "exit") windows.Ask("exit-title");
  }
  // A page opened by this click has its first update now; a dialog waits for
  // the next one.
  if (Menu.IsOpen()) return Menu.Update(f);
  return {};
}

void Title::answered(const confirmstate::Answer& answer) {
  if (answer.Yes() && answer.ID == "newgame") {
    StartNewGame = true;
  } else if (answer.Yes() && answer.ID == "exit-title") {
    ExitGame = true;
  } else {
    SelectedItem.clear();
  }
}

}  // namespace game::state
