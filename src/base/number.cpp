#include "base/number.h"

#include <charconv>

namespace util {

Result<int> ParseInt(std::string_view text) {
  // from_chars takes a minus but not a plus, and no second sign after one.
  bool plus = !text.empty() && text[0] == '+';
  std::string_view digits = plus ? text.substr(1) : text;
  if (digits.empty() || (plus && digits[0] == '-')) return Failf("invalid whole number: \"{}\"", text);
  int v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec == std::errc::result_out_of_range) return Failf("whole number out of range: \"{}\"", text);
  if (ec != std::errc() || end != digits.data() + digits.size()) return Failf("invalid whole number: \"{}\"", text);
  return v;
}

}  // namespace util
