#include "game/scene/basic.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Basic::Update(Game& game) {
  auto loaded = LoadState([&] {
    state.ID = ID;
    return state.Load(game.SceneManager->SaveData);
  });
  if (!loaded) return std::unexpected(loaded.error());
  if (*loaded) (void)resource::CurrentMusicPlayer.Close();  // a story scene starts in silence
  if (auto built = BuildDrawer(drawer::NewBasic); !built) return std::unexpected(built.error());
  if (auto st = Run([&] { return state.Update(); }); !st) return st;
  if (auto st = drawer->Update(state); !st) return st;
  if (auto dest = state.Destination()) Leave(game, *this, dest->SceneName, dest->ID);
  return {};
}

}  // namespace game::scene
