#pragma once
// The menu window and a confirmation dialog as a scene state embeds them.
//
// The owner keeps the two as fields of its state under its own names (a
// `menustate::Menu` and a `std::optional<confirmstate::Confirm>`) and looks
// at them through a `Windows` made on the spot:
//
//   modalstate::Windows windows(Menu, ExitConfirm);
//   if (windows.IsOpen()) {            // the owner's own input waits
//     TRY_ASSIGN(auto answer, windows.Update(frame));  // the dialog first, else the menu
//     if (answer && answer->Yes()) ...;
//     return {};
//   }
//   ... the owner's input, which may windows.Ask("exit") or windows.Open("save")
//
// After its update the owner's scene hands the menu to
// SceneManager::HandleSaveFromMenu, and its drawer keeps a
// modaldrawer::Windows in step with the two.
#include <optional>
#include <string>

#include "base/errors.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

namespace game::modalstate {

class Windows {
 public:
  Windows(menustate::Menu& menu, std::optional<confirmstate::Confirm>& confirm) : menu_(menu), confirm_(confirm) {}

  // Either window is open: it takes the owner's update.
  bool IsOpen() const { return confirm_.has_value() || menu_.IsOpen(); }
  // Opens a confirmation asking question `id`.
  void Ask(std::string id) { confirm_ = confirmstate::NewConfirm(std::move(id)); }
  // Opens the menu window on a page.
  void Open(menustate::MenuMode mode) { menu_.Mode = mode; }

  // One update of the open window: the dialog if one is open (its answer is
  // returned once given, and the dialog closed), else the menu (the error of
  // reading the slot list is returned). Nothing when both are closed.
  util::Result<std::optional<confirmstate::Answer>> Update(const frame::Frame& f);

 private:
  menustate::Menu& menu_;
  std::optional<confirmstate::Confirm>& confirm_;
};

}  // namespace game::modalstate
