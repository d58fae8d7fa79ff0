#pragma once
// The story scene ("basic"): runs the story state and drawer, starts in
// silence, and leaves through GoTo then Save when the script's goto is due.
#include <string>

#include "game/drawer/basic/basic.h"
#include "game/scene/wrapper.h"
#include "game/state/basic/basic.h"

namespace game::scene {

class Basic : public Wrapper<state::Basic, drawer::Basic>, public Savable, public QuickSavable {
 public:
  explicit Basic(std::string id) : ID(std::move(id)) {}
  util::Status Update(Game& game, const frame::Frame& f) override;
  void Save(savedata::Data& data) override { state.Save(data); }
  void QuickSave(savedata::Data& data) override { state.QuickSave(data); }
  std::string Position() const override { return state.Scripter.PositionKey(); }

  std::string ID;
};

}  // namespace game::scene
