#pragma once
// The game's own mouse pointer, drawn over every scene: a normal look, a
// pressed look while the left button is held and a short released look.
#include <optional>

#include "game/util/animation.h"
#include "platform/input.h"
#include "game/util/tick.h"

namespace game::scene {

class Cursor {
 public:
  // Builds the three animations; all or none.
  util::Status Load();
  // Once per update, before the scene. A failed load is tried again on the
  // next update.
  util::Status Update(const platform::InputSnapshot& in);
  // Draws nothing until the animations are loaded.
  void Draw(platform::Screen& screen) const;

  // "down", "up" or "" (normal).
  const std::string& Look() const { return mouseTick.name; }
  bool Loaded() const { return normal.has_value(); }
  // The animation of the current look; nullptr until loaded.
  const util::Animation* Current() const;

 private:
  util::Animation* current();

  std::optional<util::Animation> normal, mousedown, mouseup;
  util::TickState mouseTick;
  int cx = 0, cy = 0;
};

}  // namespace game::scene
