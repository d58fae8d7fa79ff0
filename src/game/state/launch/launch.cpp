#include "game/state/launch/launch.h"

#include "game/constant/constant.h"
#include "platform/input.h"

namespace game::state {

layout::Box LanguageBox(int i) { return {405, 180 + 80 * i, 555, 230 + 80 * i}; }

std::string GetHoveredLanguage() {
  const auto& in = platform::Input();
  for (int i = 0; i < static_cast<int>(constant::AllLanguages.size()); ++i) {
    if (LanguageBox(i).Contains(in.cursorX, in.cursorY)) return std::string(constant::AllLanguages[i].ID);
  }
  return "";
}

}  // namespace game::state
