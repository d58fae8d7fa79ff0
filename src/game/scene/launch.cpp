#include "game/scene/launch.h"

#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::scene {

util::Status Launch::Update(Game& game) {
  if (!drawer) {
    auto built = drawer::NewLaunch();
    if (!built) return std::unexpected(built.error());
    drawer = std::move(*built);
  }
  auto hovered = state::GetHoveredLanguage();
  if (platform::AnyKeyPressed(platform::Input())) {
    // A press outside every button clears the choice (and the language).
    state.SelectedLanguage = hovered;
    settings::Current.Lang = hovered;
  }
  if (!state.SelectedLanguage.empty()) {
    submitTick.Advance(1);
    submitTick.Once(10, [&] {
      // Missing texts or catalogues show as empty texts; the game goes on.
      (void)util::LoadUIText(settings::Current.Lang);
      (void)resource::Load(settings::Current.Lang);
      game.SceneManager->GoTo("preface", "");
    });
  }
  drawer->Update(state, hovered);
  return {};
}

void Launch::Draw(platform::Screen& screen) {
  if (drawer) drawer->Draw(screen);
}

}  // namespace game::scene
