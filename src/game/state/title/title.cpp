/*
 * Runs the title screen's update. An open menu page or confirmation takes the input first.
 * Otherwise the cursor or the focus ring picks a command, which opens a menu page or asks a
 * question. The confirmation's answer sets StartNewGame or ExitGame, or clears the selection.
 */
#include "game/state/title/title.h"

#include "game/windowstate/modalstate/modalstate.h"
#include "platform/input.h"

namespace game::state {

layout::title::LaunchMenuItem GetHoveredLaunchMenuItem(const platform::InputSnapshot& in) {
  for (const auto& [item, box] : layout::title::LaunchMenu()) {
    if (box.Contains(in.cursorX, in.cursorY)) return item;
  }
  // A release outside every box yields "", which still counts as chosen but matches no command and
  // leaves SelectedItem as it was.
  return "";
}

std::vector<util::FocusItem> TitleFocusItems() {
  auto boxes = layout::title::LaunchMenu();
  std::vector<util::FocusItem> items;
  for (const char* item : {"start", "continue", "settings", "exit"})
    items.push_back({item, layout::title::ToFocus(boxes[item])});
  return items;
}

util::Status Title::Update(const frame::Frame& f) {
  const auto& in = f.Input;
  modalstate::Windows windows(Menu, Confirm);
  if (windows.IsOpen()) {
    TRY_ASSIGN(auto answer, windows.Update(f));
    if (answer) answered(*answer);
    return {};
  }
  Focus.FollowPointer(in);
  const auto items = TitleFocusItems();
  Focus.Move(in, util::FocusStepOf(in), items, "title");
  std::optional<layout::title::LaunchMenuItem> chosen;
  // A mouse release wins over a keyboard activation in the same update.
  if (in.left.released)
    chosen = GetHoveredLaunchMenuItem(in);
  else if (const auto on = Focus.On(items); on && util::ActivatePressed(in))
    chosen = on->Name;
  if (chosen) {
    const auto& item = *chosen;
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
    // A "no", or any other answer, drops the command that asked from SelectedItem.
    SelectedItem.clear();
  }
}

}  // namespace game::state
