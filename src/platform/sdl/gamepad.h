#pragma once
// Game controllers through SDL's game controller API, as they come and go:
// every open pad's buttons and sticks, together, for the device state (the
// desktop window, the browser page and the headless runner's virtual pad).
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input.h"

namespace platform::sdl {

// Our button or axis for SDL's, or -1 for one the game does not use.
int PadButtonIndex(int sdlButton);
int PadAxisIndex(int sdlAxis);

class Gamepads {
 public:
  Gamepads() = default;
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;
  ~Gamepads();

  // Takes a controller event (added, removed, a button, an axis); false for
  // any other event. A pad added is opened and said in the log.
  bool Handle(const SDL_Event& ev);
  // Every pad together: a button down on any, each axis from the pad that
  // tilts it most.
  PadInput State() const;
  std::size_t Count() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
    PadInput state;
  };
  Pad* find(SDL_JoystickID id);

  std::vector<Pad> pads_;
};

}  // namespace platform::sdl
