#include "game/scene/basic.h"

#include "game/resource/music_player.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status Basic::Update(Game& game) {
  auto& manager = *game.SceneManager;
  if (!state_.IsLoaded) {
    state_.ID = ID;
    if (auto st = state_.Load(manager.SaveData); !st) return st;
    (void)resource::CurrentMusicPlayer.Close();  // a story scene starts in silence
  }
  if (!drawer_) {
    auto d = drawer::NewBasic();
    if (!d) return std::unexpected(d.error());
    drawer_ = std::move(*d);
  }
  state_.Update();
  if (auto st = drawer_->Update(state_); !st) return st;
  if (auto dest = state_.Destination()) {
    manager.GoTo(dest->SceneName, dest->ID);
    // This scene object is gone from the manager now but still alive here:
    // the manager keeps the old scene until this update returns.
    manager.Save(*this, dest->SceneName, dest->ID);
  }
  return {};
}

void Basic::Draw(platform::Screen& screen) {
  if (drawer_) drawer_->Draw(screen);
}

}  // namespace game::scene
