#pragma once
// Keeps a scene state's comforts (auto-advance, the hidden interface) in
// step with the settings around its update, and says what changed as event
// lines: "auto on", "auto off", "auto next" (a line moved on by itself),
// "interface hidden", "interface shown".
#include "game/util/comfort.h"

namespace game::scene {

class ComfortsUpdate {
 public:
  // Before the state's update: auto-advance as the settings have it.
  explicit ComfortsUpdate(util::Comforts& comforts);
  // After it: a change the state made is stored in the settings file.
  void Done();

 private:
  util::Comforts& comforts_;
  bool setting_;
  bool hidden_;
  int advances_;
};

}  // namespace game::scene
