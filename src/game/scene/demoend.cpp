#include "game/scene/demoend.h"

#include "base/log.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status DemoEnd::Update(Game& game, const frame::Frame& f) {
  TRY(BuildDrawer([&] { return drawer::NewDemoEnd(f.Settings.Lang); }));
  TRY(state.Update(f));
  if (state.IsSceneOver) {
    // The new game's data is whatever could be read; the title's "new game"
    // reports a broken new-game file.
    util::LogIfError(game.SceneManager->InitSaveData(), "failed to initialize state");
    game.SceneManager->GoTo("preface", "");
    return {};
  }
  TRY(drawer->Update(state, f));
  game.SceneManager->HandleSaveFromMenu(state.Menu);
  return {};
}

}  // namespace game::scene
