#include "platform/headless/virtual_pad.h"

#include <SDL.h>

#include "platform/sdl/device.h"
#include "platform/sdl/gamepad.h"

namespace platform::headless {

namespace {

constexpr const char* kName = "Yorie virtual pad";

// SDL's button and axis for ours.
int sdlButton(PadButton b) {
  for (int i = 0; i < SDL_CONTROLLER_BUTTON_MAX; ++i)
    if (sdl::PadButtonIndex(i) == static_cast<int>(b)) return i;
  return -1;
}
int sdlAxis(PadAxis a) {
  for (int i = 0; i < SDL_CONTROLLER_AXIS_MAX; ++i)
    if (sdl::PadAxisIndex(i) == static_cast<int>(a)) return i;
  return -1;
}

}  // namespace

struct VirtualPad::Impl {
  // Declared first so SDL's part stops last, after the pads are closed.
  struct Subsystem {
    ~Subsystem() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
  } subsystem;
  sdl::Gamepads pads;
  sdl::DeviceState device;
  SDL_Joystick* joystick = nullptr;  // ours, to move its buttons and axes
};

util::Result<std::unique_ptr<VirtualPad>> VirtualPad::Start() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    return util::Failf("failed to start the gamepads: {}", SDL_GetError());
  return std::unique_ptr<VirtualPad>(new VirtualPad(std::make_unique<Impl>()));
}

VirtualPad::VirtualPad(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualPad::~VirtualPad() { Disconnect(); }

bool VirtualPad::Connected() const { return impl_->joystick != nullptr; }

util::Status VirtualPad::Connect() {
  if (Connected()) return {};
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = kName;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return util::Failf("failed to plug in the virtual pad: {}", SDL_GetError());
  SDL_Joystick* j = SDL_JoystickOpen(index);
  if (!j) {
    SDL_JoystickDetachVirtual(index);
    return util::Failf("failed to open the virtual pad: {}", SDL_GetError());
  }
  impl_->joystick = j;
  return {};
}

void VirtualPad::Disconnect() {
  if (!Connected()) return;
  // Detached by its instance: its device index may have moved.
  const SDL_JoystickID id = SDL_JoystickInstanceID(impl_->joystick);
  SDL_JoystickClose(impl_->joystick);
  impl_->joystick = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

util::Status VirtualPad::Press(PadButton b, bool down) {
  TRY(Connect());
  if (SDL_JoystickSetVirtualButton(impl_->joystick, sdlButton(b), down ? 1 : 0) != 0)
    return util::Failf("virtual pad: {}", SDL_GetError());
  // SDL reads the virtual pad when it pumps: each change its own event, as
  // a real pad's press and release between two updates would be.
  SDL_PumpEvents();
  return {};
}

util::Status VirtualPad::Tilt(PadAxis a, int value) {
  TRY(Connect());
  if (SDL_JoystickSetVirtualAxis(impl_->joystick, sdlAxis(a), static_cast<Sint16>(value)) != 0)
    return util::Failf("virtual pad: {}", SDL_GetError());
  SDL_PumpEvents();
  return {};
}

void VirtualPad::Poll(RawInput& raw) {
  SDL_Event ev;
  SDL_PumpEvents();
  while (SDL_PollEvent(&ev))
    if (impl_->pads.Handle(ev)) impl_->device.pad(impl_->pads.State());
  raw.pad = impl_->device.take().pad;
}

}  // namespace platform::headless
