#pragma once
// Draws the title screen: the heroine's cake, the logo, the commands, then
// the menu window and the confirmation dialog above them.
#include <optional>
#include <string>
#include <vector>

#include "game/cake/cake.h"
#include "game/state/title/title.h"
#include "game/util/animation.h"
#include "game/windowdrawer/modaldrawer/modaldrawer.h"
#include "platform/text.h"

namespace game::drawer {

class Title {
 public:
  util::Status Update(const state::Title& state, const frame::Frame& f);
  void Draw(platform::Screen& screen) const;

  const std::vector<std::string>& Acts() const { return acts; }
  const std::optional<confirmdrawer::Confirm>& ConfirmDrawer() const { return windows.ConfirmDrawer(); }

 private:
  friend util::Result<Title> NewTitle();

  util::TickCounter tick;
  state::Title state;
  modaldrawer::Windows windows;  // the menu window and the confirmation
  platform::InputSnapshot input;  // of the last update: the command under the cursor is lit
  platform::Face font;
  util::Animation title;
  cake::Cake background;
  std::vector<std::string> acts{"default"};
};

// Loads the font, the cake "title", the logo and the menu window's drawer.
util::Result<Title> NewTitle();

}  // namespace game::drawer
