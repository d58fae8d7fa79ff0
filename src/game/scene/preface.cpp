/*
 * Each update plays the preface track and emits "preface warning" when the drawer is first built,
 * advances the state, reports logo changes as events, and goes to "intro" once the state ends.
 */
#include "game/scene/preface.h"

#include "base/log.h"
#include "game/scene/game.h"
#include "platform/events.h"

namespace game::scene {

util::Status Preface::Update(Game& game, const frame::Frame& f) {
  TRY_ASSIGN(auto built, BuildDrawer(drawer::NewPreface));
  // A track that cannot play leaves the preface silent, not broken.
  if (built) util::LogIfError(game.SceneManager->Music.Play("preface", "noise"), "failed to play music preface.noise");
  // Step and logo are read before the update, so a change in either one emits the new logo index.
  const auto step = state.Step;
  const int logo = state.CurrentLogoIndex;
  if (built) platform::EmitEvent("preface warning");
  TRY(state.Update(f));
  if (!state.IsSceneOver && (state.Step != step || state.CurrentLogoIndex != logo))
    platform::EmitEvent("preface logo " + std::to_string(state.CurrentLogoIndex));
  if (state.IsSceneOver) game.SceneManager->GoTo("intro", "");
  return drawer->Update(state);
}

}  // namespace game::scene
