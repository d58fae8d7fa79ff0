#pragma once
// The language menu shown first on every run.
#include <optional>
#include <string>
#include <vector>

#include "game/layout/title/title.h"
#include "game/util/focus.h"
#include "platform/input.h"

namespace game::state {

struct Launch {
  std::string SelectedLanguage;  // the chosen language code, "" for none
  util::Focus Focus;             // over LanguageFocusItems()
};

// The code of the language button under the cursor, "" for none.
std::string GetHoveredLanguage(const platform::InputSnapshot& in);
// The language buttons, top to bottom, named by their codes.
std::vector<util::FocusItem> LanguageFocusItems();
// The language an update's input asks for: with the focus ring shown, Return
// takes the language it is on; otherwise a release of the left button, Z or
// Return takes the one under the cursor ("" outside every button), as
// before. nullopt when nothing was pressed.
std::optional<std::string> ChosenLanguage(const Launch& s, const platform::InputSnapshot& in);

}  // namespace game::state
