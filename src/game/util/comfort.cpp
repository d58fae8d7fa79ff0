/*
 * Decides how one update's input touches auto-advance and hiding, and counts auto-advance's wait
 * on a fully shown line, restarting the wait whenever the line changes or waiting stops.
 */
#include "game/util/comfort.h"

#include "base/utf8.h"

namespace util {

namespace {

constexpr int kAutoBaseTicks = 30;
constexpr int kAutoTicksPerLetter = 2;

bool anyKeyJustPressed(const platform::InputSnapshot& in) {
  for (int k = 0; k < static_cast<int>(platform::Key::Count); ++k)
    if (in.KeyJustPressed(static_cast<platform::Key>(k))) return true;
  return false;
}

}  // namespace

int AutoAdvanceDelay(std::string_view text) {
  int letters = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = DecodeUTF8(text, i);
    if (c != ' ' && c != '\n') ++letters;
  }
  // Each letter other than a space or newline costs two ticks: "Hi you" has five letters, so the
  // wait is 30 + 10 = 40 updates.
  return kAutoBaseTicks + kAutoTicksPerLetter * letters;
}

bool Comforts::HandleInput(const platform::InputSnapshot& in, bool canHide, bool wouldAdvance) {
  const bool click = in.left.released || in.right.released;
  const bool key = anyKeyJustPressed(in);
  if (Hidden) {
    if (click || key) Hidden = false;
    return true;
  }
  if (AutoAdvance) {
    if (!click && !key) return false;
    AutoAdvance = false;
    // The click or key that stopped auto-advance is used up only if it would have moved the line
    // on, or if it was A.
    return wouldAdvance || in.KeyJustPressed(platform::Key::A);
  }
  if (in.KeyJustPressed(platform::Key::A)) {
    AutoAdvance = true;
    AutoWait.Change("");
    return true;
  }
  if (canHide && (in.right.released || in.KeyJustPressed(platform::Key::H))) {
    Hidden = true;
    return true;
  }
  return false;
}

bool Comforts::Due(bool waiting, std::string_view lineKey, std::string_view text) {
  if (!AutoAdvance || Hidden || !waiting) {
    // The wait is reset only when it holds something, so an idle timer is left untouched.
    if (!AutoWait.name.empty() || AutoWait.t != 0) AutoWait.Change("");
    return false;
  }
  if (AutoWait.name != lineKey) AutoWait.Change(std::string(lineKey));
  AutoWait.Advance(1);
  if (AutoWait.t < AutoAdvanceDelay(text)) return false;
  AutoWait.Change("");
  ++AutoAdvances;
  return true;
}

}  // namespace util
