#include "game/scene/exhibitionend.h"

#include "game/scene/game.h"

namespace game::scene {

util::Status ExhibitionEnd::Update(Game& game) {
  if (auto built = BuildDrawer(drawer::NewExhibitionEnd); !built) return std::unexpected(built.error());
  if (auto st = state.Update(); !st) return st;
  if (auto st = drawer->Update(state); !st) return st;
  if (state.IsSceneOver) {
    (void)game.SceneManager->InitSaveData();
    game.SceneManager->GoTo("preface", "");
  }
  return {};
}

const util::Animation& ExhibitionEnd::Card() const {
  static const util::Animation none;
  return drawer ? drawer->Card() : none;
}

}  // namespace game::scene
