#pragma once
// The story scene ("basic"): runs the story state and drawer, starts in
// silence, and leaves through GoTo then Save when the script's goto is due.
#include <optional>
#include <string>

#include "game/drawer/basic/basic.h"
#include "game/scene/scene.h"
#include "game/state/basic/basic.h"

namespace game::scene {

class Basic : public Scene, public Savable, public QuickSavable {
 public:
  explicit Basic(std::string id) : ID(std::move(id)) {}
  util::Status Update(Game& game) override;
  void Draw(platform::Screen& screen) override;
  void Save(savedata::Data& data) override { state_.Save(data); }
  void QuickSave(savedata::Data& data) override { state_.QuickSave(data); }

  const state::Basic& State() const { return state_; }

  std::string ID;

 private:
  std::optional<drawer::Basic> drawer_;
  state::Basic state_;
};

}  // namespace game::scene
