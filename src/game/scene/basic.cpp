/*
 * One update of the story scene: load the state from the save data, build the drawer, update the
 * state inside a comforts bracket, carry out its sound, redraw, then leave if a goto is due.
 */
#include "game/scene/basic.h"

#include "base/log.h"
#include "game/scene/comforts.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Basic::Update(Game& game, const frame::Frame& f) {
  TRY_ASSIGN(bool loaded, LoadState([&] {
    state.ID = ID;
    return state.Load(game.SceneManager->SaveData);
  }));
  auto& music = game.SceneManager->Music;
  if (loaded)  // a story scene starts in silence
    util::LogIfError(music.Close(), "failed to stop the music");
  TRY(BuildDrawer(drawer::NewBasic));
  ComfortsUpdate comforts(state.Comforts);
  TRY(state.Update(f));
  comforts.Done();
  state.Sound.CarryOut(music);
  TRY(drawer->Update(state));
  if (auto dest = state.Destination()) Leave(game, *this, dest->SceneName, dest->ID);
  return {};
}

}  // namespace game::scene
