#pragma once
// A yes/no question in a modal box. The state only records the answer: its
// owner creates it with ID set, calls Update once per update while it holds
// it, reads Value afterwards and drops the dialog (std::optional = none) to
// close it. IDs: "exit", "exit-title", "newgame", "overwrite-save",
// "overwrite-load", "save-demo"; the drawer takes its texts from the ID.
#include <optional>
#include <string>

#include <vector>

#include "game/frame/frame.h"
#include "game/layout/window/window.h"
#include "game/util/focus.h"
#include "game/util/tick.h"

namespace game::confirmstate {

struct Confirm {
  layout::ConfirmOption Value;  // "" until answered, then "yes" or "no"
  std::string ID;
  util::TickCounter tick;  // updates since the dialog opened
  util::Focus Focus;       // over FocusItems()

  // One update: a release of the left button on a button answers it, a
  // release outside the dialog box answers "no"; Esc answers "no", Return the
  // button the focus ring is on (Tab and the arrows move it). The dialog's
  // first update never answers (the release or key that opened it is not an
  // answer).
  void Update(const frame::Frame& f);
};

// The two buttons as the focus ring goes over them: "yes", then "no".
std::vector<util::FocusItem> FocusItems();

// A fresh dialog asking question `id`.
inline Confirm NewConfirm(std::string id) {
  Confirm c;
  c.ID = std::move(id);
  return c;
}

// What a dialog was answered, read by its owner in the update it was given.
struct Answer {
  std::string ID;
  layout::ConfirmOption Value;  // "yes" or "no"
  bool Yes() const { return Value == "yes"; }
};

// Updates an owner's dialog if one is open. Once answered, the dialog is
// closed and the answer returned; nothing while it waits or when none is open.
std::optional<Answer> UpdateOpen(std::optional<Confirm>& dialog, const frame::Frame& f);

// The dialog box; a click outside it answers "no".
inline constexpr layout::Box kDialogBox{200, 130, 760, 330};

// The answer button under the cursor, "" for none (also used for colours).
layout::ConfirmOption GetHoveredConfirmOption(const platform::InputSnapshot& in);

}  // namespace game::confirmstate
