/*
 * Builds, updates and draws the drawers for an embedded menu and dialog. The dialog's drawer is
 * updated after the menu's and drawn over it.
 */
#include "game/windowdrawer/modaldrawer/modaldrawer.h"

namespace game::modaldrawer {

util::Result<Windows> NewWindows() {
  Windows w;
  TRY_ASSIGN(auto menu, menudrawer::NewMenu());
  w.menu_ = std::move(menu);
  return w;
}

util::Status Windows::Update(const menustate::Menu& menu, const std::optional<confirmstate::Confirm>& confirm,
                             const frame::Frame& f) {
  // An error from the menu drawer ends the update before the dialog's drawer is touched.
  TRY(menu_.Update(menu, f));
  return confirmdrawer::Follow(confirm_, confirm, true, f);
}

void Windows::Draw(platform::Screen& screen) const {
  menu_.Draw(screen);
  if (confirm_) confirm_->Draw(screen);
}

}  // namespace game::modaldrawer
