#include "game/scene/intro.h"

#include "base/log.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Intro::Update(Game& game, const frame::Frame& f) {
  TRY_ASSIGN(auto built, BuildDrawer(drawer::NewIntro));
  if (built) util::LogIfError(game.SceneManager->Music.Play("intro", "intro"), "failed to play music intro.intro");
  TRY(state.Update(f));
  if (state.IsSceneOver) {
    game.SceneManager->GoTo("title", "");
    return {};  // the drawer is not updated on the way out
  }
  return drawer->Update(state);
}

}  // namespace game::scene
