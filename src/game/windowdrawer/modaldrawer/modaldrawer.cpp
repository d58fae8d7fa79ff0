#include "game/windowdrawer/modaldrawer/modaldrawer.h"

namespace game::modaldrawer {

util::Result<Windows> NewWindows() {
  Windows w;
  TRY_ASSIGN(auto menu, menudrawer::NewMenu());
  w.menu_ = std::move(menu);
  return w;
}

util::Status Windows::Update(const menustate::Menu& menu, const std::optional<confirmstate::Confirm>& confirm) {
  TRY(menu_.Update(menu));
  return confirmdrawer::Follow(confirm_, confirm, true);
}

void Windows::Draw(platform::Screen& screen) const {
  menu_.Draw(screen);
  if (confirm_) confirm_->Draw(screen);
}

}  // namespace game::modaldrawer
