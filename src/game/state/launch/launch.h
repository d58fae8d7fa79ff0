#pragma once
// The language menu shown first on every run.
#include <string>

#include "game/layout/day/layout.h"

namespace game::state {

struct Launch {
  std::string SelectedLanguage;  // the chosen language code, "" for none
};

// The hover box of the i-th language button (order of constant::AllLanguages).
layout::Box LanguageBox(int i);
// The code of the language button under the cursor, "" for none.
std::string GetHoveredLanguage();

}  // namespace game::state
