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

std::optional<Answer> UpdateOpen(std::optional<Confirm>& dialog) {
  if (!dialog) return std::nullopt;
  dialog->Update();
  if (dialog->Value.empty()) return std::nullopt;
  Answer answer{std::move(dialog->ID), std::move(dialog->Value)};
  dialog.reset();
  return answer;
}

std::vector<util::FocusItem> FocusItems() {
  const auto options = layout::ConfirmOptions();
  return {{"yes", layout::ToFocus(options.at("yes"))}, {"no", layout::ToFocus(options.at("no"))}};
}

void Confirm::Update() {
  tick.Advance(1);
  if (tick.Elapsed() <= 1) return;
  const auto& in = platform::Input();
  if (util::BackPressed(in)) {
    Value = "no";
    return;
  }
  Focus.FollowPointer(in);
  const auto items = FocusItems();
  Focus.Move(in, util::FocusMoveOf(in), items, "confirm");
  if (const auto on = Focus.On(items); on && util::ActivatePressed(in)) {
    Value = on->Name;
    return;
  }
  if (!in.left.released) return;
  if (auto hovered = GetHoveredConfirmOption(); !hovered.empty()) Value = hovered;
  if (!kDialogBox.Contains(in.cursorX, in.cursorY)) Value = "no";
}

}  // namespace game::confirmstate
