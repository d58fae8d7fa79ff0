#pragma once
// What every scene wrapper shares, so that each kind only says what is its
// own (how its state loads, its music, when it leaves).
//
// The update contract: a wrapper's Update(game, frame) returns util::Status;
// so do its state's and its drawer's updates (one that cannot fail may return
// nothing: `Run` takes both), and the wrapper returns their first error at
// once, which ends the game at the frame loop.
//
// `Wrapper<State, Drawer>` holds the state and the drawer. The drawer is built
// on the scene's first update (and again after DropDrawer, as the night does
// after a death); until it exists the scene draws nothing. A state that loads
// from the save data does so through LoadState, which runs the load until it
// has succeeded once.
#include <optional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "game/scene/scene.h"
#include "platform/graphics.h"

namespace game::scene {

template <typename StateT, typename DrawerT>
class Wrapper : public Scene {
 public:
  void Draw(platform::Screen& screen) override {
    if (drawer) drawer->Draw(screen);
  }

  const StateT& State() const { return state; }
  const std::optional<DrawerT>& Drawer() const { return drawer; }

 protected:
  // Runs load() (a util::Status) on each update until it has succeeded once;
  // true on the update on which it did, where a wrapper does its
  // first-update work (a story scene stops the music there).
  template <typename Load>
  util::Result<bool> LoadState(Load&& load) {
    if (stateLoaded) return false;
    TRY(std::forward<Load>(load)());
    stateLoaded = true;
    return true;
  }

  // Builds the drawer with build() (a util::Result<DrawerT>) when there is
  // none; true on the update on which it was built (front-end scenes start
  // their music there).
  template <typename Build>
  util::Result<bool> BuildDrawer(Build&& build) {
    if (drawer) return false;
    TRY_ASSIGN(auto built, std::forward<Build>(build)());
    drawer.emplace(std::move(built));
    return true;
  }

  // The next BuildDrawer builds a fresh drawer.
  void DropDrawer() { drawer.reset(); }
  // A zeroed state, loaded again by the next LoadState.
  void ResetState() {
    state = StateT{};
    stateLoaded = false;
  }

  StateT state;
  std::optional<DrawerT> drawer;
  bool stateLoaded = false;
};

// Leaves for the next scene: GoTo first, then the manager's Save with the
// leaving scene, so the leaving scene's lasting state and the next scene's
// name are in the save data before the next scene's first update. The
// manager keeps the leaving scene alive until the next update starts.
void Leave(Game& game, Savable& leaving, const std::string& name, const std::string& id);

}  // namespace game::scene
