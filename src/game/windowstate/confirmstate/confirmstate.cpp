#include "game/windowstate/confirmstate/confirmstate.h"

#include "platform/input.h"

namespace game::confirmstate {

layout::ConfirmOption GetHoveredConfirmOption() {
  const auto& in = platform::Input();
  for (const auto& [option, box] : layout::ConfirmOptions()) {
    if (box.Contains(in.cursorX, in.cursorY)) return option;
  }
  return "";
}

void Confirm::Update() {
  tick.Advance(1);
  if (tick.Elapsed() <= 1) return;
  const auto& in = platform::Input();
  if (!in.left.released) return;
  if (auto hovered = GetHoveredConfirmOption(); !hovered.empty()) Value = hovered;
  if (!kDialogBox.Contains(in.cursorX, in.cursorY)) Value = "no";
}

}  // namespace game::confirmstate
