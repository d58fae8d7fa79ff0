#pragma once
#include <string>

#include "game/frame/frame.h"
#include "game/savedata/savedata.h"
#include "base/errors.h"
#include "platform/graphics.h"

namespace game::scene {

class Game;

class Scene {
 public:
  virtual ~Scene() = default;
  // One update, with what it reads from outside the scene.
  virtual util::Status Update(Game& game, const frame::Frame& f) = 0;
  virtual void Draw(platform::Screen& screen) = 0;
  // Where a scripted scene stands in its script ("main-12", "misc-3"); empty
  // for the others. Part of the state digest.
  virtual std::string Position() const { return {}; }
};

// Copies the scene's part of the lasting game state into the save data.
class Savable {
 public:
  virtual ~Savable() = default;
  virtual void Save(savedata::Data& data) = 0;
};

// Copies the scene's current position (backlog, pending effect) into the save data.
class QuickSavable {
 public:
  virtual ~QuickSavable() = default;
  virtual void QuickSave(savedata::Data& data) = 0;
};

}  // namespace game::scene
