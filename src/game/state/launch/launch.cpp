/*
 * Turns an update's input into a language choice: with the focus on a button and the activate
 * input pressed, that button's code; otherwise, on any key, the code of the button under the
 * cursor.
 */
#include "game/state/launch/launch.h"

#include "game/constant/constant.h"
#include "game/layout/window/window.h"
#include "platform/input.h"

namespace game::state {

std::string GetHoveredLanguage(const platform::InputSnapshot& in) {
  for (int i = 0; i < static_cast<int>(constant::AllLanguages.size()); ++i) {
    if (layout::title::LanguageBox(i).Contains(in.cursorX, in.cursorY)) return std::string(constant::AllLanguages[i].ID);
  }
  return "";
}

std::vector<util::FocusItem> LanguageFocusItems() {
  std::vector<util::FocusItem> items;
  for (int i = 0; i < static_cast<int>(constant::AllLanguages.size()); ++i)
    items.push_back({std::string(constant::AllLanguages[i].ID), layout::ToFocus(layout::title::LanguageBox(i))});
  return items;
}

std::optional<std::string> ChosenLanguage(const Launch& s, const platform::InputSnapshot& in) {
  if (const auto on = s.Focus.On(LanguageFocusItems()); on && util::ActivatePressed(in)) return on->Name;
  // A press outside every button yields "" rather than nullopt, so callers still see an answer.
  if (platform::AnyKeyPressed(in)) return GetHoveredLanguage(in);
  return std::nullopt;
}

}  // namespace game::state
