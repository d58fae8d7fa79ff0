#include "platform/input.h"

namespace platform {
namespace {
constexpr std::string_view kKeyNames[] = {"Z",  "ENTER", "SPACE", "S",    "Q",     "F1",  "F2",    "F3",
                                          "F4", "F5",    "F6",    "F7",   "F8",    "ESC", "UP",    "DOWN",
                                          "LEFT", "RIGHT", "TAB", "SHIFT", "H",    "A",   "1",     "2",
                                          "3",  "4",     "5",     "6",    "7",     "8",   "9"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

ButtonInput nextButton(const ButtonInput& prev, bool down) {
  ButtonInput b;
  b.duration = down ? prev.duration + 1 : 0;
  b.pressed = down && prev.duration == 0;
  b.released = !down && prev.duration > 0;
  return b;
}
}  // namespace

std::string_view KeyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

std::optional<Key> KeyNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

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
