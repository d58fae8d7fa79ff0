#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr std::string_view kKeyNames[] = {"Z",  "ENTER", "SPACE", "S",    "Q",     "F1",  "F2",    "F3",
                                          "F4", "F5",    "F6",    "F7",   "F8",    "ESC", "UP",    "DOWN",
                                          "LEFT", "RIGHT", "TAB", "SHIFT", "H",    "A",   "1",     "2",
                                          "3",  "4",     "5",     "6",    "7",     "8",   "9"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

constexpr std::string_view kPadButtonNames[] = {"A",  "B",  "X",  "Y",    "BACK", "START",
                                                "LB", "RB", "UP", "DOWN", "LEFT", "RIGHT"};
static_assert(std::size(kPadButtonNames) == static_cast<std::size_t>(PadButton::Count));
constexpr std::string_view kPadAxisNames[] = {"LEFTX", "LEFTY", "RIGHTX", "RIGHTY"};
static_assert(std::size(kPadAxisNames) == static_cast<std::size_t>(PadAxis::Count));

template <typename E, std::size_t N>
std::optional<E> named(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// The left stick is a direction past half way, and stays one until it comes
// back under a third (a stick resting near the line does not flicker).
constexpr int kStickOn = 16384, kStickOff = 11000;
// A direction held repeats as a key's auto-repeat would: after 0.4 s, then
// 7.5 times a second.
constexpr int kRepeatDelay = 12, kRepeatEvery = 4;
// The right stick's rest: a worn stick does not creep the pointer.
constexpr int kPointerDeadZone = 8000;
// At full tilt the pointer crosses a screen's height in a second.
constexpr double kPointerSpeed = 1.0 / 30;
// A held this long with the pointer holds the left button after A is let go.
constexpr int kLatchTicks = 15;

bool stickToward(int value, int sign, bool wasOn) {
  return value * sign >= (wasOn ? kStickOff : kStickOn);
}

// The pointer's step along one axis: slow near the rest for aiming, fast at
// full tilt.
double pointerStep(int value, int screenH) {
  const int mag = std::abs(value);
  if (mag <= kPointerDeadZone) return 0;
  const double t = std::min(1.0, double(mag - kPointerDeadZone) / (32767 - kPointerDeadZone));
  return (value < 0 ? -1 : 1) * t * t * kPointerSpeed * screenH;
}

// The gamepad on top of the devices' own input: `out` gets the keys, the
// left button and the pointer the pad makes; `c` what carries on. `repeat`
// marks the arrow keys whose repeat falls on this update.
void mapPad(const InputSnapshot& prev, RawInput& out, PadCarry& c, std::array<bool, 4>& repeat, int screenW,
            int screenH) {
  const PadInput& pad = out.pad;
  const PadInput& was = prev.device.pad;
  auto setKey = [&](Key k, bool down) {
    if (down) out.keyDown[static_cast<int>(k)] = true;
  };

  // Directions: the d-pad, or the left stick along its larger axis.
  const int lx = pad.Axis(PadAxis::LeftX), ly = pad.Axis(PadAxis::LeftY);
  const bool vertical = std::abs(ly) >= std::abs(lx);
  const PadButton dpad[4] = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
  const Key arrows[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
  const bool stick[4] = {vertical && stickToward(ly, -1, c.dirHeld[0] > 0),
                         vertical && stickToward(ly, 1, c.dirHeld[1] > 0),
                         !vertical && stickToward(lx, -1, c.dirHeld[2] > 0),
                         !vertical && stickToward(lx, 1, c.dirHeld[3] > 0)};
  bool newDirection = false;
  for (int d = 0; d < 4; ++d) {
    const bool on = pad.Down(dpad[d]) || stick[d];
    newDirection |= on && c.dirHeld[d] == 0;
    c.dirHeld[d] = on ? c.dirHeld[d] + 1 : 0;
    repeat[d] = c.dirHeld[d] > kRepeatDelay && (c.dirHeld[d] - kRepeatDelay) % kRepeatEvery == 1;
    setKey(arrows[d], on);
  }
  // Moving the focus puts the pointer away: A is Enter again.
  if (newDirection) {
    c.pointing = false;
    c.latched = false;
  }

  // The mouse takes the pointer back as soon as it moves.
  if (out.cursorX != prev.device.cursorX || out.cursorY != prev.device.cursorY) c.padPointer = false;
  const double dx = pointerStep(pad.Axis(PadAxis::RightX), screenH);
  const double dy = pointerStep(pad.Axis(PadAxis::RightY), screenH);
  if (dx != 0 || dy != 0) {
    if (!c.padPointer) {
      c.pointerX = prev.cursorX;
      c.pointerY = prev.cursorY;
    }
    c.padPointer = c.pointing = true;
    c.pointerX = std::clamp(c.pointerX + dx, 0.0, double(std::max(screenW - 1, 0)));
    c.pointerY = std::clamp(c.pointerY + dy, 0.0, double(std::max(screenH - 1, 0)));
  }
  if (c.padPointer) {
    out.cursorX = static_cast<int>(std::lround(c.pointerX));
    out.cursorY = static_cast<int>(std::lround(c.pointerY));
  }

  // A: what it does is decided when it goes down.
  const bool a = pad.Down(PadButton::A);
  if (a && !was.Down(PadButton::A)) {
    c.aIs = c.latched ? PadCarry::AIs::Drop : c.pointing ? PadCarry::AIs::Click : PadCarry::AIs::Enter;
    c.latched = false;
    c.aHeld = 0;
  }
  if (a) {
    ++c.aHeld;
  } else {
    if (c.aIs == PadCarry::AIs::Click && c.aHeld >= kLatchTicks && c.pointing) c.latched = true;
    c.aIs = PadCarry::AIs::Nothing;
  }
  setKey(Key::Enter, a && c.aIs == PadCarry::AIs::Enter);
  if ((a && c.aIs == PadCarry::AIs::Click) || c.latched) out.leftDown = true;

  setKey(Key::Escape, pad.Down(PadButton::B) || pad.Down(PadButton::Start));
  setKey(Key::S, pad.Down(PadButton::LeftShoulder) || pad.Down(PadButton::RightShoulder));
  setKey(Key::A, pad.Down(PadButton::X));
  setKey(Key::H, pad.Down(PadButton::Y));
}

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

std::string_view PadButtonName(PadButton b) { return kPadButtonNames[static_cast<int>(b)]; }
std::optional<PadButton> PadButtonNamed(std::string_view name) { return named<PadButton>(kPadButtonNames, name); }
std::string_view PadAxisName(PadAxis a) { return kPadAxisNames[static_cast<int>(a)]; }
std::optional<PadAxis> PadAxisNamed(std::string_view name) { return named<PadAxis>(kPadAxisNames, name); }

InputSnapshot NextSnapshot(const InputSnapshot& prev, const RawInput& device, int screenW, int screenH) {
  InputSnapshot s;
  s.device = device;
  s.pad = prev.pad;
  RawInput raw = device;
  std::array<bool, 4> repeat{};
  mapPad(prev, raw, s.pad, repeat, screenW, screenH);
  s.cursorX = raw.cursorX;
  s.cursorY = raw.cursorY;
  s.left = nextButton(prev.left, raw.leftDown);
  s.right = nextButton(prev.right, raw.rightDown);
  for (std::size_t i = 0; i < s.keyDuration.size(); ++i)
    s.keyDuration[i] = raw.keyDown[i] ? prev.keyDuration[i] + 1 : 0;
  // A held direction presses its arrow again, as a held key repeats.
  const Key arrows[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
  for (int d = 0; d < 4; ++d)
    if (repeat[d]) s.keyDuration[static_cast<int>(arrows[d])] = 1;
  s.wheelY = raw.wheelY;
  return s;
}

}  // namespace platform
