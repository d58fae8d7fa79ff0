#pragma once
// The day scene's notable moments as event lines (platform::EmitEvent), so a
// headless replay can follow a day without looking at pixels. Each update the
// scene hands the state over; a line is emitted for what changed since the
// last update (on the first, for everything already there). Words:
//
//   day card                       the date card of a new day shows
//   day card done                  it is gone and the day goes on
//   day line ID SPEAKER            line ID of the script is the current line of dialogue
//   day interrupt NAME             an interrupt starts (line ID is current)
//   day select                     a select waits for the player
//   day select FACE                the player chose FACE
//   day pick STATUS [ITEM [FACE]]  the gift's status changed (0 none, 1 choose
//                                  an item, 2 drag it, 3 confirm, 4 given)
//   day survivor ID APPEAL HEALTH present|absent
//   day item ID present|absent
//   day open                       the heroine has opened the drawer
//   day pose POSE EXPRESSION       the heroine's pose or expression changed
//   day pinch FACE                 she holds FACE
//   day menu MODE                  the menu window opened on MODE, or "closed"
//   day history open|closed        the history window
//   day fadeout                    the day is ending
//   day destination NAME [ID]      the day leaves for scene NAME
//   focus day TARGET               the keys moved the focus to TARGET ("survivor
//                                  ID", "item ID", "confirm yes", "nav save",
//                                  "icon skip", ...), or "none" once it is gone
//
// Nothing is formatted unless it changed, so a day without a listener pays
// a few comparisons an update.
#include <optional>
#include <string>
#include <vector>

#include "game/savedata/savedata.h"
#include "game/script/command.h"
#include "game/state/day/day.h"

namespace game::scene {

class DayEvents {
 public:
  // After the state's update.
  void Observe(const state::Day& day);
  // When the day leaves for `next`.
  void Leaving(const script::GoTo& next);

 private:
  bool intro_ = false;
  int line_ = -1;
  scripter::Pending selectState_ = scripter::Pending::Nothing;
  std::size_t talked_ = 0;
  state::PickStage pickStage_ = state::PickStage::None;
  std::vector<savedata::Survivor> survivors_;
  std::vector<savedata::Item> inventory_;
  bool open_ = false;
  std::string pose_, expression_, pinch_;
  menustate::MenuMode menu_ = menustate::MenuMode::Closed;
  bool history_ = false;
  bool fading_ = false;
  std::string focus_;
};

}  // namespace game::scene
