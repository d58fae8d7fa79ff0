#pragma once
// The game with no display: our own software screen drawing into memory at
// the layout size. The caller feeds raw input and decides when to draw.
#include <memory>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/headless/soft_screen.h"

namespace platform::headless {

class Backend {
 public:
  explicit Backend(int monitorWidth = 1920);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // One update: turns raw input into the update's snapshot and calls Update.
  // The caller ends its run when the game's QuitRequested() says so.
  util::Status Update(Game& game, const RawInput& raw);
  // Draws one frame at the game's layout size.
  void Draw(Game& game);
  Screen& CurrentScreen();

 private:
  void ensureScreen(int w, int h);

  std::unique_ptr<SoftScreen> screen_;
  InputSnapshot input_;  // the last update's: the next one's durations count on from it
};

}  // namespace platform::headless
