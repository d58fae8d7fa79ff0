#pragma once
// Input as data: one snapshot per update, handed by the frame loop to the
// game's Update (platform::Game).
#include <array>
#include <optional>
#include <string_view>

namespace platform {

// Keys the game tells apart. New keys go before Count; recorded plays name
// them by KeyName, so a name, once shipped, stays.
enum class Key {
  Z, Enter, Space, S, Q, F1, F2, F3, F4, F5, F6, F7, F8,
  Escape, Up, Down, Left, Right, Tab, Shift, H, A,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Count
};

// The key's name in input files and recordings ("ENTER", "ESC", "1", ...).
std::string_view KeyName(Key k);
std::optional<Key> KeyNamed(std::string_view name);

// The gamepad's buttons and sticks the game maps (see NextSnapshot), named
// in input files and recordings by PadButtonName / PadAxisName ("A", "LB",
// "UP", "RIGHTX", ...). New ones go before Count, as with keys.
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Count };
enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };

std::string_view PadButtonName(PadButton b);
std::optional<PadButton> PadButtonNamed(std::string_view name);
std::string_view PadAxisName(PadAxis a);
std::optional<PadAxis> PadAxisNamed(std::string_view name);

// What the gamepads say at one update: every pad's buttons together, and the
// sticks (-32768 to 32767 as SDL gives them; right and down are positive).
struct PadInput {
  std::array<bool, static_cast<int>(PadButton::Count)> down{};
  std::array<int, static_cast<int>(PadAxis::Count)> axis{};

  bool Down(PadButton b) const { return down[static_cast<int>(b)]; }
  int Axis(PadAxis a) const { return axis[static_cast<int>(a)]; }
  bool operator==(const PadInput&) const = default;
};

// Raw device state of one update, before the gamepad is mapped onto keys,
// the left button and the pointer.
struct RawInput {
  int cursorX = 0, cursorY = 0;
  bool leftDown = false, rightDown = false;
  std::array<bool, static_cast<int>(Key::Count)> keyDown{};
  double wheelY = 0;
  PadInput pad;
};

struct ButtonInput {
  bool pressed = false;   // went down on this update
  bool released = false;  // went up on this update
  int duration = 0;       // updates held so far (1 on the update it went down), 0 when up
};

// What the gamepad's mapping carries from one update to the next.
struct PadCarry {
  bool pointing = false;         // the right stick moved the pointer last: A clicks instead of Enter
  bool padPointer = false;       // the pointer is where the pad put it (until the mouse moves)
  double pointerX = 0, pointerY = 0;
  std::array<int, 4> dirHeld{};  // updates up, down, left, right have been held
  enum class AIs { Nothing, Enter, Click, Drop } aIs = AIs::Nothing;  // what the A held now does
  int aHeld = 0;
  bool latched = false;  // a long A press in pointer mode holds the left button until the next A
};

struct InputSnapshot {
  int cursorX = 0, cursorY = 0;
  ButtonInput left, right;
  std::array<int, static_cast<int>(Key::Count)> keyDuration{};  // 1 on the update it went down
  double wheelY = 0;
  RawInput device;  // what the devices said, before the gamepad's mapping (recordings write this)
  PadCarry pad;

  int KeyDuration(Key k) const { return keyDuration[static_cast<int>(k)]; }
  bool KeyHeld(Key k) const { return KeyDuration(k) > 0; }
  bool KeyJustPressed(Key k) const { return KeyDuration(k) == 1; }
};

// Builds the next snapshot from raw device state: durations count on from
// the previous snapshot, pressed/released come from the edges. The gamepad
// becomes keys and the pointer: the d-pad and the left stick are the arrow
// keys (repeating while held), A is Enter, or the left button once the
// right stick has moved the pointer (held long, it stays down until the
// next A: a drag), B and Start are Esc, a shoulder button is S, X is A and
// Y is H. The pointer stays on a screen of screenW x screenH pixels.
InputSnapshot NextSnapshot(const InputSnapshot& prev, const RawInput& raw, int screenW = 1920, int screenH = 1080);

// Z or Enter just went down: the keyboard's click on a line or a focused button.
inline bool ConfirmKeyPressed(const InputSnapshot& s) {
  return s.KeyJustPressed(Key::Z) || s.KeyJustPressed(Key::Enter);
}
// The any-key press of an update: left released, or Z or Enter just went down.
inline bool AnyKeyPressed(const InputSnapshot& s) { return s.left.released || ConfirmKeyPressed(s); }
inline bool AnyKeyHeld(const InputSnapshot& s) {
  return s.KeyHeld(Key::Z) || s.KeyHeld(Key::Enter) || s.left.duration > 0;
}

}  // namespace platform
