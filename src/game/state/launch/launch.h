#pragma once
// The language menu shown first on every run.
#include <string>

#include "game/layout/title/title.h"
#include "platform/input.h"

namespace game::state {

struct Launch {
  std::string SelectedLanguage;  // the chosen language code, "" for none
};

// The code of the language button under the cursor, "" for none.
std::string GetHoveredLanguage(const platform::InputSnapshot& in);

}  // namespace game::state
