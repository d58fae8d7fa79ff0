#include "game/scene/demoend.h"

#include "game/scene/game.h"

namespace game::scene {

util::Status DemoEnd::Update(Game& game) {
  if (auto built = BuildDrawer(drawer::NewDemoEnd); !built) return std::unexpected(built.error());
  if (auto st = state.Update(); !st) return st;
  if (state.IsSceneOver) {
    // The new game's data is whatever could be read; the title's "new game"
    // reports a broken new-game file.
    (void)game.SceneManager->InitSaveData();
    game.SceneManager->GoTo("preface", "");
    return {};
  }
  if (auto st = drawer->Update(state); !st) return st;
  game.SceneManager->HandleSaveFromMenu(state.Menu);
  return {};
}

}  // namespace game::scene
