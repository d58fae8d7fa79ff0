#include "game/scene/intro.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Intro::Update(Game& game) {
  if (!drawer) {
    auto built = drawer::NewIntro();
    if (!built) return std::unexpected(built.error());
    drawer = std::move(*built);
    (void)resource::CurrentMusicPlayer.Play("intro", "intro");
  }
  if (auto st = state.Update(); !st) return st;
  if (state.IsSceneOver) {
    game.SceneManager->GoTo("title", "");
    return {};
  }
  return drawer->Update(state);
}

void Intro::Draw(platform::Screen& screen) {
  if (drawer) drawer->Draw(screen);
}

}  // namespace game::scene
