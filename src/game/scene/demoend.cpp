#include "game/scene/demoend.h"

#include "game/scene/game.h"

namespace game::scene {

util::Status DemoEnd::Update(Game& game) {
  if (!drawer) {
    auto built = drawer::NewDemoEnd();
    if (!built) return std::unexpected(built.error());
    drawer = std::move(*built);
  }
  if (auto st = state.Update(); !st) return st;
  if (state.IsSceneOver) {
    // The new game's data is whatever could be read; the title's "new game"
    // reports a broken new-game file.
    (void)game.SceneManager->InitSaveData();
    game.SceneManager->GoTo("preface", "");
    return {};
  }
  auto st = drawer->Update(state);
  if (st) game.SceneManager->HandleSaveFromMenu(state.Menu);
  return st;
}

void DemoEnd::Draw(platform::Screen& screen) {
  if (drawer) drawer->Draw(screen);
}

}  // namespace game::scene
