/*
 * Reads the DEBUG and HIDE_CURSOR environment variables for debug mode and maps the debug keys of
 * an update's input. DebugPrint keeps the cursor position as its one line and draws it above any
 * errors.
 */
#include "game/util/debug.h"

#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "platform/input.h"

namespace util {
namespace {
std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable reads as empty, so it matches none of the accepted values.
  return v ? std::string_view(v) : std::string_view();
}

DebugSlot firstKey(const platform::InputSnapshot& in, platform::Key from) {
  if (!IsDebug()) return {};
  // The keys from `from` are taken as four consecutive enum values; the first one just pressed
  // gives slot 1 to 4.
  for (int i = 0; i < 4; ++i)
    if (in.KeyJustPressed(static_cast<platform::Key>(static_cast<int>(from) + i))) return {i + 1, true};
  return {};
}
}  // namespace

bool IsDebugPrint() {
  auto v = env("DEBUG");
  return v == "1" || v == "TRUE" || v == "true";
}

bool IsDebug() { return IsDebugPrint() || env("DEBUG") == "noprint"; }

bool IsCursorHidden() { return IsDebug() && env("HIDE_CURSOR") == "1"; }

bool DebugSkipToNextScene(const platform::InputSnapshot& in) { return IsDebug() && in.KeyJustPressed(platform::Key::Q); }

DebugSlot DebugLoad(const platform::InputSnapshot& in) { return firstKey(in, platform::Key::F1); }
DebugSlot DebugSave(const platform::InputSnapshot& in) { return firstKey(in, platform::Key::F5); }

void DebugPrint::Update(const platform::InputSnapshot& in) {
  Lines.clear();
  Lines.push_back(fmt::format("{} {}", in.cursorX, in.cursorY));
}

void DebugPrint::Draw(platform::Screen& screen) const {
  if (!IsDebugPrint()) return;
  // Rows are 30 units apart, and the errors continue below the lines.
  for (std::size_t i = 0; i < Lines.size(); ++i) screen.DebugPrint(Lines[i], 0, static_cast<int>(30 * i));
  for (std::size_t i = 0; i < Errors.size(); ++i)
    screen.DebugPrint(Errors[i], 0, static_cast<int>(30 * (Lines.size() + i)));
}

}  // namespace util
