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

struct ButtonInput {
  bool pressed = false;   // went down on this update
  bool released = false;  // went up on this update
  int duration = 0;       // updates held so far (1 on the update it went down), 0 when up
};

struct InputSnapshot {
  int cursorX = 0, cursorY = 0;
  ButtonInput left, right;
  std::array<int, static_cast<int>(Key::Count)> keyDuration{};  // 1 on the update it went down
  double wheelY = 0;

  int KeyDuration(Key k) const { return keyDuration[static_cast<int>(k)]; }
  bool KeyHeld(Key k) const { return KeyDuration(k) > 0; }
  bool KeyJustPressed(Key k) const { return KeyDuration(k) == 1; }
};

// Builds the next snapshot from raw device state: durations count on from
// the previous snapshot, pressed/released come from the edges.
struct RawInput {
  int cursorX = 0, cursorY = 0;
  bool leftDown = false, rightDown = false;
  std::array<bool, static_cast<int>(Key::Count)> keyDown{};
  double wheelY = 0;
};
InputSnapshot NextSnapshot(const InputSnapshot& prev, const RawInput& raw);

// The any-key press of an update: left released, or Z or Enter just went down.
inline bool AnyKeyPressed(const InputSnapshot& s) {
  return s.left.released || s.KeyJustPressed(Key::Z) || s.KeyJustPressed(Key::Enter);
}
inline bool AnyKeyHeld(const InputSnapshot& s) {
  return s.KeyHeld(Key::Z) || s.KeyHeld(Key::Enter) || s.left.duration > 0;
}

}  // namespace platform
