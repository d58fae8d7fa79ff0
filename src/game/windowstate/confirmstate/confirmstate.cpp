/*
 * Turns mouse and key input into a yes/no answer. Each update, the dialog takes Esc or Return
 * first, then a left-button release. UpdateOpen hands a set Value to the owner as an Answer and
 * closes the dialog.
 */
#include "game/windowstate/confirmstate/confirmstate.h"

#include "platform/input.h"

namespace game::confirmstate {

layout::ConfirmOption GetHoveredConfirmOption(const platform::InputSnapshot& in) {
  for (const auto& [option, box] : layout::ConfirmOptions()) {
    if (box.Contains(in.cursorX, in.cursorY)) return option;
  }
  return "";
}

std::optional<Answer> UpdateOpen(std::optional<Confirm>& dialog, const frame::Frame& f) {
  if (!dialog) return std::nullopt;
  dialog->Update(f);
  if (dialog->Value.empty()) return std::nullopt;
  Answer answer{std::move(dialog->ID), std::move(dialog->Value)};
  dialog.reset();
  return answer;
}

std::vector<util::FocusItem> FocusItems() {
  const auto options = layout::ConfirmOptions();
  return {{"yes", layout::ToFocus(options.at("yes"))}, {"no", layout::ToFocus(options.at("no"))}};
}

void Confirm::Update(const frame::Frame& f) {
  tick.Advance(1);
  // The first update returns here, so the click or key that opened the dialog is not taken as an
  // answer.
  if (tick.Elapsed() <= 1) return;
  const auto& in = f.Input;
  if (util::BackPressed(in)) {
    Value = "no";
    return;
  }
  Focus.FollowPointer(in);
  const auto items = FocusItems();
  Focus.Move(in, util::FocusStepOf(in), items, "confirm");
  if (const auto on = Focus.On(items); on && util::ActivatePressed(in)) {
    Value = on->Name;
    return;
  }
  if (!in.left.released) return;
  if (auto hovered = GetHoveredConfirmOption(in); !hovered.empty()) Value = hovered;
  // This check runs after the button check, so a release outside the box answers "no" even when a
  // button was set first.
  if (!kDialogBox.Contains(in.cursorX, in.cursorY)) Value = "no";
}

}  // namespace game::confirmstate
