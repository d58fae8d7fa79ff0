#include "game/scene/launch.h"

#include "base/log.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::scene {

util::Status Launch::Update(Game& game, const frame::Frame& f) {
  TRY(BuildDrawer(drawer::NewLaunch));
  auto hovered = state::GetHoveredLanguage(f.Input);
  if (platform::AnyKeyPressed(f.Input)) {
    // A press outside every button clears the choice (and the language).
    state.SelectedLanguage = hovered;
    settings::Current.Lang = hovered;
  }
  if (!state.SelectedLanguage.empty()) {
    submitTick.Advance(1);
    submitTick.Once(10, [&] {
      // Missing texts or catalogues show as empty texts; the game goes on.
      const std::string& lang = settings::Current.Lang;
      util::LogIfError(util::LoadUIText(lang), "failed to load the UI text of {}", lang);
      util::LogIfError(resource::Load(lang), "failed to load the catalogues of {}", lang);
      game.SceneManager->GoTo("preface", "");
    });
  }
  return drawer->Update(state, hovered);
}

}  // namespace game::scene
