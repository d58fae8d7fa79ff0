#include "game/scene/title.h"

#include "base/log.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Title::Update(Game& game, const frame::Frame& f) {
  TRY_ASSIGN(auto built, BuildDrawer(drawer::NewTitle));
  if (built) util::LogIfError(game.SceneManager->Music.Play("title", "title"), "failed to play music title.title");
  TRY(state.Update(f));
  if (state.ExitGame) {
    game.Quit();
    return {};
  }
  if (state.StartNewGame) {
    TRY_WRAP(game.SceneManager->InitSaveData(), "failed to initialize state");
    game.SceneManager->GoTo("basic", "prologue");
  }
  TRY(drawer->Update(state, f));
  // A slot chosen on the load page is loaded by the manager between updates.
  game.SceneManager->HandleSaveFromMenu(state.Menu);
  return {};
}

}  // namespace game::scene
