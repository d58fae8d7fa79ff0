#pragma once
// UTF-8 decoding and the character classes shared by the script reader and
// the text wrapper; a case-blind comparison of names.
#include <cstddef>
#include <string_view>

namespace util {

// Equal when ASCII letters are folded to one case; other bytes must match.
bool EqualFold(std::string_view a, std::string_view b);

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes give U+FFFD.
char32_t DecodeUTF8(std::string_view s, std::size_t& i);

// White space as Unicode defines it (ASCII spaces, NEL, no-break and
// ideographic spaces, the typographic spaces U+2000..U+200A, line and
// paragraph separators).
constexpr bool IsUnicodeSpace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace util
