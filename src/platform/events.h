#pragma once
// Notable things the platform did (a track started, an effect played), for
// the headless runner's event log. Nobody listens in the real game.
#include <functional>
#include <string>

namespace platform {

using EventListener = std::function<void(const std::string&)>;
void SetEventListener(EventListener listener);
void EmitEvent(const std::string& event);

}  // namespace platform
