#include "game/state/launch/launch.h"

#include "game/constant/constant.h"
#include "platform/input.h"

namespace game::state {

std::string GetHoveredLanguage(const platform::InputSnapshot& in) {
  for (int i = 0; i < static_cast<int>(constant::AllLanguages.size()); ++i) {
    if (layout::title::LanguageBox(i).Contains(in.cursorX, in.cursorY)) return std::string(constant::AllLanguages[i].ID);
  }
  return "";
}

}  // namespace game::state
