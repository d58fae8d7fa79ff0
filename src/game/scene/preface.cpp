#include "game/scene/preface.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"
#include "platform/events.h"

namespace game::scene {

util::Status Preface::Update(Game& game) {
  auto built = BuildDrawer(drawer::NewPreface);
  if (!built) return std::unexpected(built.error());
  // A track that cannot play leaves the preface silent, not broken.
  if (*built) (void)resource::CurrentMusicPlayer.Play("preface", "noise");
  const auto step = state.Step;
  const int logo = state.CurrentLogoIndex;
  if (*built) platform::EmitEvent("preface warning");
  if (auto st = state.Update(); !st) return st;
  if (!state.IsSceneOver && (state.Step != step || state.CurrentLogoIndex != logo))
    platform::EmitEvent("preface logo " + std::to_string(state.CurrentLogoIndex));
  if (state.IsSceneOver) game.SceneManager->GoTo("intro", "");
  return drawer->Update(state);
}

}  // namespace game::scene
