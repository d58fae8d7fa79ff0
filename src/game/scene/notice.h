#pragma once
// A line at the top of the screen about a problem the game plays on with:
// the log file main.log cannot be written. A game started from the desktop
// shows standard error to nobody, so the player hears of it here.
#include <optional>
#include <string>

#include "platform/graphics.h"
#include "platform/text.h"

namespace game::scene {

class Notice {
 public:
  static constexpr int kShownFor = 10 * 30;  // updates

  // Once per update. A new problem shows the line again.
  void Update();
  void Draw(platform::Screen& screen) const;
  bool IsShown() const { return left_ > 0; }

 private:
  std::string seen_;  // the problem last shown
  int left_ = 0;      // updates it stays on screen
  std::optional<platform::Face> face_;
};

}  // namespace game::scene
