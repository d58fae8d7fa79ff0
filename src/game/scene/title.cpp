#include "game/scene/title.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Title::Update(Game& game) {
  auto built = BuildDrawer(drawer::NewTitle);
  if (!built) return std::unexpected(built.error());
  if (*built) (void)resource::CurrentMusicPlayer.Play("title", "title");
  if (auto st = state.Update(); !st) return st;
  if (state.ExitGame) game.Quit();
  if (state.StartNewGame) {
    if (auto st = game.SceneManager->InitSaveData(); !st)
      return util::WrapFail(st.error(), "failed to initialize state");
    game.SceneManager->GoTo("basic", "prologue");
  }
  if (auto st = drawer->Update(state); !st) return st;
  // A slot chosen on the load page is loaded by the manager between updates.
  game.SceneManager->HandleSaveFromMenu(state.Menu);
  return {};
}

}  // namespace game::scene
