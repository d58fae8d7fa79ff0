#pragma once
// Draws the menu window and a confirmation dialog that a scene embeds (see
// modalstate): the owner's drawer builds it with its own assets, updates it
// after its own update with the state's two windows and draws it last, over
// its picture.
#include <optional>

#include "base/errors.h"
#include "game/windowdrawer/confirmdrawer/confirmdrawer.h"
#include "game/windowdrawer/menudrawer/menudrawer.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"
#include "platform/graphics.h"

namespace game::modaldrawer {

class Windows {
 public:
  // Passes the menu on to the menu drawer (every update, open or not) and
  // keeps the dialog's drawer in step with the dialog (confirmdrawer::Follow).
  util::Status Update(const menustate::Menu& menu, const std::optional<confirmstate::Confirm>& confirm,
                      const frame::Frame& f);
  // The menu window, then the dialog; nothing for a closed one.
  void Draw(platform::Screen& screen) const;

  const menudrawer::Menu& MenuDrawer() const { return menu_; }
  const std::optional<confirmdrawer::Confirm>& ConfirmDrawer() const { return confirm_; }

 private:
  friend util::Result<Windows> NewWindows();

  menudrawer::Menu menu_;
  std::optional<confirmdrawer::Confirm> confirm_;
};

// Builds the menu drawer (its error is returned); the dialog's drawer is
// built when a dialog opens.
util::Result<Windows> NewWindows();

}  // namespace game::modaldrawer
