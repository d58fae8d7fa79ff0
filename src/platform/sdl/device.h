#pragma once
// SDL's input events gathered between updates into the raw device state the
// next update reads (shared by the desktop window and the browser page).
#include <SDL.h>

#include <array>

#include "platform/input.h"

namespace platform::sdl {

inline int keyIndex(SDL_Keycode k) {
  switch (k) {
    case SDLK_z: return static_cast<int>(Key::Z);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return static_cast<int>(Key::Enter);
    case SDLK_SPACE: return static_cast<int>(Key::Space);
    case SDLK_s: return static_cast<int>(Key::S);
    case SDLK_q: return static_cast<int>(Key::Q);
    case SDLK_F1: return static_cast<int>(Key::F1);
    case SDLK_F2: return static_cast<int>(Key::F2);
    case SDLK_F3: return static_cast<int>(Key::F3);
    case SDLK_F4: return static_cast<int>(Key::F4);
    case SDLK_F5: return static_cast<int>(Key::F5);
    case SDLK_F6: return static_cast<int>(Key::F6);
    case SDLK_F7: return static_cast<int>(Key::F7);
    case SDLK_F8: return static_cast<int>(Key::F8);
    default: return -1;
  }
}

// Device state between updates. A press and release inside one update still
// counts: the button reads down for that update and up on the next.
struct DeviceState {
  RawInput raw;
  bool leftUpPending = false, rightUpPending = false;
  std::array<bool, static_cast<int>(Key::Count)> keyUpPending{};

  RawInput take() {
    RawInput out = raw;
    if (leftUpPending) raw.leftDown = false;
    if (rightUpPending) raw.rightDown = false;
    for (std::size_t i = 0; i < keyUpPending.size(); ++i)
      if (keyUpPending[i]) raw.keyDown[i] = false;
    leftUpPending = rightUpPending = false;
    keyUpPending.fill(false);
    raw.wheelY = 0;
    return out;
  }
  void button(Uint8 which, bool down) {
    bool& state = which == SDL_BUTTON_LEFT ? raw.leftDown : raw.rightDown;
    bool& pending = which == SDL_BUTTON_LEFT ? leftUpPending : rightUpPending;
    if (which != SDL_BUTTON_LEFT && which != SDL_BUTTON_RIGHT) return;
    if (down) {
      state = true;
      pending = false;
    } else if (state) {
      pending = true;
    }
  }
  void key(int i, bool down) {
    if (i < 0) return;
    if (down) {
      raw.keyDown[i] = true;
      keyUpPending[i] = false;
    } else if (raw.keyDown[i]) {
      keyUpPending[i] = true;
    }
  }
};

}  // namespace platform::sdl
