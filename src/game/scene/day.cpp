#include "game/scene/day.h"

#include "game/scene/comforts.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Day::Update(Game& game, const frame::Frame& f) {
  auto& manager = *game.SceneManager;
  TRY(LoadState([&] { return state.Load(manager.SaveData); }));
  TRY(BuildDrawer([&] { return drawer::NewDay(state); }));
  // The drawer shows what was under the cursor when the player acted, before
  // the state's update may have moved on (a drop ends the drag, a click ends
  // the select).
  lastInput_ = {state.GetHoveredSurvivor(f.Input), state.GetHoveredItem(f.Input)};
  ComfortsUpdate comforts(state.Comforts);
  TRY(state.Update(f));
  comforts.Done();
  // The music asked for since the last update, the load's history included.
  state.Sound.CarryOut(manager.Music);
  TRY(drawer->Update(state, lastInput_, f));
  // Every update, so a slot save between two updates sees the day as it is.
  state.Save(manager.SaveData);
  events_.Observe(state);
  if (auto dest = state.Destination()) {
    events_.Leaving(*dest);
    Leave(game, *this, dest->SceneName, dest->ID);
  }
  manager.HandleSaveFromMenu(state.MenuWindow);
  return {};
}

}  // namespace game::scene
