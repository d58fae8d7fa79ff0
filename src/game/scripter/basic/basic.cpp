/*
 * Loads a story script through its loader and reads the current continuous command and the first
 * goto from the shared core.
 */
#include "game/scripter/basic/basic.h"

namespace game::scripter {

util::Status Basic::Load() {
  TRY_ASSIGN(auto loaded, script::LoadBasicCSV(*Loader, ID, Lang));
  SetScripts(std::move(loaded));
  return {};
}

const script::BasicScript& Basic::Current() const {
  if (const auto* line = CurrentLine()) return *line;
  // Reached only when HasCurrent() is false; this panics.
  util::Panic("failed to get current script");
}

std::optional<script::GoTo> Basic::DefaultDestination() const {
  if (const auto* g = First<script::GoTo>()) return *g;
  return std::nullopt;
}


}  // namespace game::scripter
