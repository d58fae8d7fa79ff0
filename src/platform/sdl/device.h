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
    case SDLK_ESCAPE: return static_cast<int>(Key::Escape);
    case SDLK_UP: return static_cast<int>(Key::Up);
    case SDLK_DOWN: return static_cast<int>(Key::Down);
    case SDLK_LEFT: return static_cast<int>(Key::Left);
    case SDLK_RIGHT: return static_cast<int>(Key::Right);
    case SDLK_TAB: return static_cast<int>(Key::Tab);
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return static_cast<int>(Key::Shift);
    case SDLK_h: return static_cast<int>(Key::H);
    case SDLK_a: return static_cast<int>(Key::A);
    case SDLK_1:
    case SDLK_KP_1: return static_cast<int>(Key::Digit1);
    case SDLK_2:
    case SDLK_KP_2: return static_cast<int>(Key::Digit2);
    case SDLK_3:
    case SDLK_KP_3: return static_cast<int>(Key::Digit3);
    case SDLK_4:
    case SDLK_KP_4: return static_cast<int>(Key::Digit4);
    case SDLK_5:
    case SDLK_KP_5: return static_cast<int>(Key::Digit5);
    case SDLK_6:
    case SDLK_KP_6: return static_cast<int>(Key::Digit6);
    case SDLK_7:
    case SDLK_KP_7: return static_cast<int>(Key::Digit7);
    case SDLK_8:
    case SDLK_KP_8: return static_cast<int>(Key::Digit8);
    case SDLK_9:
    case SDLK_KP_9: return static_cast<int>(Key::Digit9);
    default: return -1;
  }
}

// Device state between updates. A press and release inside one update still
// counts: the button reads down for that update and up on the next. A
// release of a button held since an earlier update reads up at once, on the
// update that follows it, as a recorded play (yorie-replay) reads it.
struct DeviceState {
  RawInput raw;
  bool leftUpPending = false, rightUpPending = false;
  bool leftPressed = false, rightPressed = false;  // went down since the last take()
  std::array<bool, static_cast<int>(Key::Count)> keyUpPending{}, keyPressed{};
  std::array<bool, static_cast<int>(PadButton::Count)> padUpPending{}, padWentDown{};

  RawInput take() {
    RawInput out = raw;
    if (leftUpPending) raw.leftDown = false;
    if (rightUpPending) raw.rightDown = false;
    for (std::size_t i = 0; i < keyUpPending.size(); ++i)
      if (keyUpPending[i]) raw.keyDown[i] = false;
    for (std::size_t i = 0; i < padUpPending.size(); ++i)
      if (padUpPending[i]) raw.pad.down[i] = false;
    leftUpPending = rightUpPending = leftPressed = rightPressed = false;
    keyUpPending.fill(false);
    keyPressed.fill(false);
    padUpPending.fill(false);
    padWentDown.fill(false);
    raw.wheelY = 0;
    return out;
  }
  // The next update's snapshot: durations count on from the last one; the
  // pad's pointer stays on a screen of w x h.
  const InputSnapshot& next(int w, int h) {
    last = NextSnapshot(last, take(), w, h);
    return last;
  }
  InputSnapshot last;
  void button(Uint8 which, bool down) {
    if (which != SDL_BUTTON_LEFT && which != SDL_BUTTON_RIGHT) return;
    const bool left = which == SDL_BUTTON_LEFT;
    release(left ? raw.leftDown : raw.rightDown, left ? leftUpPending : rightUpPending,
            left ? leftPressed : rightPressed, down);
  }
  void key(int i, bool down) {
    if (i < 0) return;
    bool state = raw.keyDown[i], pending = keyUpPending[i], pressed = keyPressed[i];
    release(state, pending, pressed, down);
    raw.keyDown[i] = state;
    keyUpPending[i] = pending;
    keyPressed[i] = pressed;
  }

  // The pads' state after an event. A button let go in the same update it
  // went down still counts for that update; one held before is up at once.
  void pad(const PadInput& now) {
    for (std::size_t i = 0; i < now.down.size(); ++i) {
      if (now.down[i]) {
        padWentDown[i] = padWentDown[i] || !raw.pad.down[i];
        raw.pad.down[i] = true;
        padUpPending[i] = false;
      } else if (padWentDown[i]) {
        padUpPending[i] = true;
      } else {
        raw.pad.down[i] = false;
      }
    }
    raw.pad.axis = now.axis;
  }

 private:
  static void release(bool& state, bool& pending, bool& pressed, bool down) {
    if (down) {
      state = pressed = true;
      pending = false;
    } else if (state) {
      if (pressed) pending = true;  // seen down once, then up
      else state = false;
    }
  }
};

}  // namespace platform::sdl
