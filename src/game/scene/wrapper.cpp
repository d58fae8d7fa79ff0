/*
 * Moves the game to the next scene and writes the leaving scene's state into the save data.
 */
#include "game/scene/wrapper.h"

#include "game/scene/game.h"

namespace game::scene {

void Leave(Game& game, Savable& leaving, const std::string& name, const std::string& id) {
  game.SceneManager->GoTo(name, id);
  // Save also empties the backlog and queued effect before setting Progress to name and id.
  game.SceneManager->Save(leaving, name, id);
}

}  // namespace game::scene
