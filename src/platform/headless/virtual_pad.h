#pragma once
// A gamepad for the headless runner and the tests: SDL's virtual joystick,
// read back through SDL's game controller events into the same device state
// as a real pad in the window, so the same mapping code sees it.
#include <memory>

#include "base/errors.h"
#include "platform/input.h"

namespace platform::headless {

class VirtualPad {
 public:
  // Starts SDL's game controller part (no display needed).
  static util::Result<std::unique_ptr<VirtualPad>> Start();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Plugs the pad in or pulls it out (hot-plug); pressing a button or
  // tilting a stick plugs it in first.
  util::Status Connect();
  void Disconnect();
  bool Connected() const;

  util::Status Press(PadButton b, bool down);
  util::Status Tilt(PadAxis a, int value);

  // Reads SDL's events into `raw.pad`, as the window does between updates.
  void Poll(RawInput& raw);

 private:
  struct Impl;
  explicit VirtualPad(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::headless
