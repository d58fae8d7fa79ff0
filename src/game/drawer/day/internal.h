#pragma once
// Helpers shared by the day drawer's source files.
#include <charconv>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "game/util/tick.h"

namespace game::drawer::dayinternal {

// Whether a timer's name is the decimal form of n (no allocation).
inline bool SameNumber(const std::string& name, int n) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  return ec == std::errc{} && std::string_view(buf, static_cast<std::size_t>(end - buf)) == name;
}

// Renames a timer to the decimal form of n and zeroes it, reusing the
// name's storage.
inline void Rename(util::TickState& tick, int n) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  tick.name.assign(buf, ec == std::errc{} ? end : buf);
  tick.t = 0;
  tick.d = 0;
}

// Moves a loaded value into place or passes its error on.
template <typename T>
util::Status Assign(T& to, util::Result<T>&& from) {
  TRY_ASSIGN(to, std::move(from));
  return {};
}

}  // namespace game::drawer::dayinternal
