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
  const auto& in = f.Input;
  if (state.SelectedLanguage.empty()) {
    state.Focus.FollowPointer(in);
    state.Focus.Move(in, util::FocusStepOf(in), state::LanguageFocusItems(), "launch");
  }
  if (auto chosen = state::ChosenLanguage(state, in)) {
    // A press outside every button clears the choice (and the language).
    state.SelectedLanguage = *chosen;
    settings::Current.Lang = *chosen;
  }
  // The button the focus ring is on lights up as one under the cursor does.
  const auto on = state.Focus.On(state::LanguageFocusItems());
  const std::string hovered = on ? on->Name : state::GetHoveredLanguage(in);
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
