#pragma once
// The frame loop and the window, as the game sees them. Window calls record
// what the game wants; the running backend applies them.
#include <string>
#include <utility>

#include "base/errors.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace platform {

class Game {
 public:
  virtual ~Game() = default;
  // 30 times a second, with what the player does on this update. A returned
  // error ends the loop.
  virtual util::Status Update(const InputSnapshot& input) = 0;
  // Once per displayed frame.
  virtual void Draw(Screen& screen) = 0;
  // The logical screen size for an outside window size.
  virtual std::pair<int, int> Layout(int outsideWidth, int outsideHeight) = 0;
  // Asked after each update: true when that update asked for the game to
  // end (the player quit). The frame loop then stops as when the window is
  // closed, so its clean-up runs.
  virtual bool QuitRequested() const { return false; }
};

constexpr int kUpdatesPerSecond = 30;

struct WindowState {
  std::string title;
  int width = 1920, height = 1080;
  bool fullscreen = false;
  bool cursorHidden = false;
  int updatesPerSecond = kUpdatesPerSecond;
  int monitorWidth = 1920;  // filled in by the backend
};

void SetWindowTitle(const std::string& title);
void SetWindowSize(int width, int height);
void SetFullscreen(bool on);
bool IsFullscreen();
void SetCursorHidden(bool hidden);
void SetUpdatesPerSecond(int tps);
// Width in pixels of the monitor that shows the window.
int MonitorWidth();
// The backend reads and fills this.
WindowState& Window();

// Runs the real window until it is closed or the game quits (ok), or Update
// returns an error.
util::Status RunWindowed(Game& game);

}  // namespace platform
