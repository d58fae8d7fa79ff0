/*
 * Each update builds the drawer if needed, then advances the state and then the drawer; the card
 * comes from the drawer, or is an empty animation before it exists.
 */
#include "game/scene/exhibitionend.h"

#include "base/log.h"
#include "game/scene/game.h"

namespace game::scene {

util::Status ExhibitionEnd::Update(Game& game, const frame::Frame& f) {
  TRY(BuildDrawer([&] { return drawer::NewExhibitionEnd(f.Settings.Lang); }));
  TRY(state.Update(f));
  TRY(drawer->Update(state));
  if (state.IsSceneOver) {
    // A failed reset is only logged; the game still starts over from "preface".
    util::LogIfError(game.SceneManager->InitSaveData(), "failed to initialize state");
    game.SceneManager->GoTo("preface", "");
  }
  return {};
}

const util::Animation& ExhibitionEnd::Card() const {
  static const util::Animation none;
  return drawer ? drawer->Card() : none;
}

}  // namespace game::scene
