#include "game/scene/intro.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Intro::Update(Game& game) {
  auto built = BuildDrawer(drawer::NewIntro);
  if (!built) return std::unexpected(built.error());
  if (*built) (void)resource::CurrentMusicPlayer.Play("intro", "intro");
  if (auto st = state.Update(); !st) return st;
  if (state.IsSceneOver) {
    game.SceneManager->GoTo("title", "");
    return {};  // the drawer is not updated on the way out
  }
  return drawer->Update(state);
}

}  // namespace game::scene
