/*
 * Keeps every open game controller's buttons and sticks up to date from SDL's controller events
 * and merges them into one PadInput. Handle opens a pad when SDL announces it, seeds its state
 * from what the pad reports at that moment, updates that state on each button or axis event, and
 * closes the pad on removal; State folds all pads together. PadButtonIndex and PadAxisIndex turn
 * SDL's numbering into the game's and drop the controls the game does not map.
 */
#include "platform/sdl/gamepad.h"

#include <algorithm>
#include <cstdlib>

#include "base/log.h"
#include "platform/events.h"

namespace platform::sdl {

// Any other SDL button gives -1, and each caller here checks for that before indexing PadInput's
// arrays.
int PadButtonIndex(int sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadButton::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadButton::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadButton::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadButton::Right);
    default: return -1;
  }
}

// Only the two sticks are mapped; the trigger axes give -1 and never reach PadInput.
int PadAxisIndex(int sdlAxis) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return static_cast<int>(PadAxis::LeftX);
    case SDL_CONTROLLER_AXIS_LEFTY: return static_cast<int>(PadAxis::LeftY);
    case SDL_CONTROLLER_AXIS_RIGHTX: return static_cast<int>(PadAxis::RightX);
    case SDL_CONTROLLER_AXIS_RIGHTY: return static_cast<int>(PadAxis::RightY);
    default: return -1;
  }
}

Gamepads::~Gamepads() {
  for (auto& p : pads_) SDL_GameControllerClose(p.controller);
}

// Returns null for an id that no open pad has, such as one whose open failed.
Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

bool Gamepads::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // ev.cdevice.which is a device index here, an instance id everywhere else.
      SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
      if (!gc) {
        util::log::Printf("gamepad not opened: {}", SDL_GetError());
        return true;
      }
      // Later events name the pad by this instance id, not by the device index it was opened with.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      if (find(id)) {  // SDL says so once at start and may again
        SDL_GameControllerClose(gc);
        return true;
      }
      // What is already held or tilted counts from now: no event says it.
      PadInput now;
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (int i = PadButtonIndex(b); i >= 0)
          now.down[i] = SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(b)) != 0;
      for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (int i = PadAxisIndex(a); i >= 0) now.axis[i] = SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(a));
      pads_.push_back({id, gc, now});
      const char* name = SDL_GameControllerName(gc);
      util::log::Printf("gamepad connected: {}", name && *name ? name : "(no name)");
      EmitEvent("pad connected");
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // A removal for an id never stored is ignored, with no log line and no event.
      auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == ev.cdevice.which; });
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->controller);
        pads_.erase(it);
        util::log::Print("gamepad removed");
        EmitEvent("pad removed");
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int i = PadButtonIndex(ev.cbutton.button);
      // An event from an unknown pad or for an unmapped button is still taken (true) but changes
      // nothing.
      if (Pad* p = find(ev.cbutton.which); p && i >= 0) p->state.down[i] = ev.type == SDL_CONTROLLERBUTTONDOWN;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int i = PadAxisIndex(ev.caxis.axis);
      if (Pad* p = find(ev.caxis.which); p && i >= 0) p->state.axis[i] = ev.caxis.value;
      return true;
    }
    default: return false;
  }
}

// Example: LeftX at -20000 on one pad and 5000 on another gives -20000; on equal magnitudes the
// earlier pad keeps the axis, since the test is strict.
PadInput Gamepads::State() const {
  PadInput out;
  for (const auto& p : pads_) {
    for (std::size_t i = 0; i < out.down.size(); ++i) out.down[i] = out.down[i] || p.state.down[i];
    for (std::size_t i = 0; i < out.axis.size(); ++i)
      if (std::abs(p.state.axis[i]) > std::abs(out.axis[i])) out.axis[i] = p.state.axis[i];
  }
  return out;
}

}  // namespace platform::sdl
