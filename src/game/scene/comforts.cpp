/*
 * Brackets one scene state update. The constructor pushes the settings' auto-advance into the
 * comforts and remembers the hidden flag and the advance count. Done writes a changed auto-advance
 * back to the settings file and emits one event line for each difference.
 */
#include "game/scene/comforts.h"

#include "base/log.h"
#include "game/settings/settings.h"
#include "platform/events.h"

namespace game::scene {

ComfortsUpdate::ComfortsUpdate(util::Comforts& comforts)
    : comforts_(comforts),
      setting_(settings::Current.AutoAdvance),
      hidden_(comforts.Hidden),
      advances_(comforts.AutoAdvances) {
  comforts_.AutoAdvance = setting_;
}

void ComfortsUpdate::Done() {
  // The settings page may have changed it during the update too.
  if (comforts_.AutoAdvance != setting_) {
    settings::Current.AutoAdvance = comforts_.AutoAdvance;
    util::LogIfError(settings::Save(), "failed to save settings");
  }
  // Compared with the value taken at construction, so this fires whether the state or the settings
  // page made the change.
  if (settings::Current.AutoAdvance != setting_)
    platform::EmitEvent(settings::Current.AutoAdvance ? "auto on" : "auto off");
  for (int i = advances_; i < comforts_.AutoAdvances; ++i) platform::EmitEvent("auto next");
  if (comforts_.Hidden != hidden_) platform::EmitEvent(comforts_.Hidden ? "interface hidden" : "interface shown");
}

}  // namespace game::scene
