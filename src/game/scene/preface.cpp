#include "game/scene/preface.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Preface::Update(Game& game) {
  auto built = BuildDrawer(drawer::NewPreface);
  if (!built) return std::unexpected(built.error());
  // A track that cannot play leaves the preface silent, not broken.
  if (*built) (void)resource::CurrentMusicPlayer.Play("preface", "noise");
  if (auto st = state.Update(); !st) return st;
  if (state.IsSceneOver) game.SceneManager->GoTo("intro", "");
  return drawer->Update(state);
}

}  // namespace game::scene
