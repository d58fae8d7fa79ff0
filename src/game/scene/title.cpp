#include "game/scene/title.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Title::Update(Game& game) {
  if (!drawer) {
    auto built = drawer::NewTitle();
    if (!built) return std::unexpected(built.error());
    drawer = std::move(*built);
    (void)resource::CurrentMusicPlayer.Play("title", "title");
  }
  if (auto st = state.Update(); !st) return st;
  if (state.StartNewGame) {
    if (auto st = game.SceneManager->InitSaveData(); !st)
      return util::WrapFail(st.error(), "failed to initialize state");
    game.SceneManager->GoTo("basic", "prologue");
  }
  auto st = drawer->Update(state);
  if (st) game.SceneManager->HandleSaveFromMenu(state.Menu);
  return st;
}

void Title::Draw(platform::Screen& screen) {
  if (drawer) drawer->Draw(screen);
}

}  // namespace game::scene
