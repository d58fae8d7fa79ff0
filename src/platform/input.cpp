#include "platform/input.h"

namespace platform {
namespace {
InputSnapshot current;

ButtonInput nextButton(const ButtonInput& prev, bool down) {
  ButtonInput b;
  b.duration = down ? prev.duration + 1 : 0;
  b.pressed = down && prev.duration == 0;
  b.released = !down && prev.duration > 0;
  return b;
}
}  // namespace

const InputSnapshot& Input() { return current; }
void SetInput(const InputSnapshot& s) { current = s; }

InputSnapshot NextSnapshot(const InputSnapshot& prev, const RawInput& raw) {
  InputSnapshot s;
  s.cursorX = raw.cursorX;
  s.cursorY = raw.cursorY;
  s.left = nextButton(prev.left, raw.leftDown);
  s.right = nextButton(prev.right, raw.rightDown);
  for (std::size_t i = 0; i < s.keyDuration.size(); ++i)
    s.keyDuration[i] = raw.keyDown[i] ? prev.keyDuration[i] + 1 : 0;
  s.wheelY = raw.wheelY;
  return s;
}

}  // namespace platform
