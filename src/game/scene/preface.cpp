#include "game/scene/preface.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Preface::Update(Game& game) {
  if (!drawer) {
    auto built = drawer::NewPreface();
    if (!built) return std::unexpected(built.error());
    drawer = std::move(*built);
    // A track that cannot play leaves the preface silent, not broken.
    (void)resource::CurrentMusicPlayer.Play("preface", "noise");
  }
  if (state.Update()) game.SceneManager->GoTo("intro", "");
  drawer->Update(state);
  return {};
}

void Preface::Draw(platform::Screen& screen) {
  if (drawer) drawer->Draw(screen);
}

}  // namespace game::scene
