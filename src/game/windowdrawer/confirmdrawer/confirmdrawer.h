#pragma once
// Draws a confirmation dialog: dimmed screen, the box, the question and two
// answer buttons, the texts taken from the UI texts by the dialog's ID.
// Owners build it (NewConfirm) in the first update the dialog is open, call
// Update once per later update while it stays open, drop it when the
// dialog closes and Draw it over their own screen.
#include <map>
#include <string>

#include <optional>

#include "game/layout/window/window.h"
#include "game/util/animation.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "platform/text.h"

namespace game::confirmdrawer {

class Confirm {
 public:
  // Advances both button animations by one update.
  void Update();
  void Draw(platform::Screen& screen) const;

  const std::string& ID() const { return id; }
  const std::string& Head() const { return head; }
  const std::map<layout::ConfirmOption, std::string>& Options() const { return optionMap; }

 private:
  friend util::Result<Confirm> NewConfirm(const std::string& id);
  friend util::Status Follow(std::optional<Confirm>& drawer, const std::optional<confirmstate::Confirm>& dialog,
                             bool advanceWhenBuilt, const frame::Frame& f);

  std::string id;
  platform::InputSnapshot input;  // of the last update: the button under the cursor is lit
  platform::Image background;
  std::map<layout::ConfirmOption, util::Animation> optionBGMap;
  std::string head;
  std::map<layout::ConfirmOption, std::string> optionMap;
  platform::Face font;
  layout::ConfirmOption focused;  // the button the focus ring is on, "" for none
};

// Texts "confirm.<id>_head", "<id>_yes", "<id>_no" (empty when missing); a
// missing image or animation folder is returned.
util::Result<Confirm> NewConfirm(const std::string& id);

// Keeps an owner's dialog drawer in step with the dialog: built when a dialog
// opens (or asks another question), advanced on every later update while it
// stays open, dropped when it closes. A scene's own dialog is also advanced on
// the update that builds it (`advanceWhenBuilt`); the menu window's is not.
util::Status Follow(std::optional<Confirm>& drawer, const std::optional<confirmstate::Confirm>& dialog,
                    bool advanceWhenBuilt, const frame::Frame& f);

}  // namespace game::confirmdrawer
