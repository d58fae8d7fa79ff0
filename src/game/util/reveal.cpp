#include "game/util/reveal.h"

#include "base/utf8.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"

namespace util {

Revealed RevealLetters(std::string_view text, int n, bool fullyShown) {
  Revealed whole{text.size(), 0, true};
  if (fullyShown) {
    for (std::size_t i = 0; i < text.size(); ++whole.Letters) DecodeUTF8(text, i);
    return whole;
  }
  // Walk the letters once: count the free ones among the first n, and stop
  // at the letter the (grown) count reaches.
  int want = n, letters = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (letters == want) return {i, letters, false};
    std::size_t start = i;
    DecodeUTF8(text, i);
    if (letters < n && (text[start] == ' ' || text[start] == '\n')) ++want;
    ++letters;
  }
  whole.Letters = letters;
  return whole;
}

std::string WrapForReveal(std::string_view text, int columns) {
  return fontutil::WrapText(text, columns, game::settings::Current.Lang);
}

RevealPace RevealPace::At(game::settings::TextSpeed speed) const {
  RevealPace p = *this;
  switch (speed) {
    case game::settings::TextSpeed::Slow: p.Den *= 2; break;
    case game::settings::TextSpeed::Fast: p.Num *= 2; break;
    case game::settings::TextSpeed::Normal: break;
  }
  return p;
}

}  // namespace util
