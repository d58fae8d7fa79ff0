#pragma once
// The day scene ("day"): runs the day state and drawer, keeps the survivors,
// inventory, player character and known characters of the save data current
// on every update (so a slot save always sees them), leaves through GoTo then
// Save when the day's goto is due, and hands the menu window's slot requests
// to the scene manager.
#include <string>

#include "game/drawer/day/day.h"
#include "game/scene/day_events.h"
#include "game/scene/wrapper.h"
#include "game/state/day/day.h"

namespace game::scene {

class Day : public Wrapper<state::Day, drawer::Day>, public Savable, public QuickSavable {
 public:
  explicit Day(std::string id) : ID(std::move(id)) {}
  util::Status Update(Game& game, const frame::Frame& f) override;
  void Save(savedata::Data& data) override { state.Save(data); }
  void QuickSave(savedata::Data& data) override { state.QuickSave(data); }
  std::string Position() const override { return state.Scripter.PositionKey(); }

  // The day number as text; the state reads its own from the save data.
  std::string ID;
  // What the drawer was given on the last update (tests read it).
  const drawer::DayInput& LastInput() const { return lastInput_; }

 private:
  drawer::DayInput lastInput_;
  DayEvents events_;
};

}  // namespace game::scene
