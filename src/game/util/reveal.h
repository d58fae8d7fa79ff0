#pragma once
// The letter-by-letter reveal of a line of text, shared by the story's lines,
// the intro's captions, the day's dialogue and the night's whispers. A scene keeps the line's own counter (a TickState restarted when
// the line changes); the pace says on which of its counts a letter comes due
// and RevealLetters what to show then.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "game/settings/settings.h"
#include "game/util/tick.h"

namespace util {

// Columns a revealed line is wrapped to unless its scene says otherwise.
inline constexpr int kRevealColumns = 56;

struct Revealed {
  std::size_t Bytes = 0;  // the shown prefix, in bytes
  int Letters = 0;        // the same in letters (code points)
  bool Complete = false;  // the whole text is shown
};

// What to show of `text` (already wrapped) once n letters are due. The spaces
// and line feeds among the first n letters cost no time: n grows by their
// count (counted once, not again over the added letters). The whole text, and
// complete, once that reaches its length, and at once when `fullyShown` (the
// line was completed, by the reveal or by a click).
Revealed RevealLetters(std::string_view text, int n, bool fullyShown = false);

// The shown prefix of `text` as RevealLetters gives it.
inline std::string_view Shown(std::string_view text, const Revealed& r) { return text.substr(0, r.Bytes); }

// When letters come due on the line's counter: the first (n = 0) on count
// Start, then one every TicksPerLetter updates.
struct RevealPace {
  int Start = 1;
  int TicksPerLetter = 1;
  // The player's text speed as a fraction of the pace above: letter n comes
  // due at Start + n * TicksPerLetter * Den / Num (rounded up).
  int Num = 1, Den = 1;

  // Calls f(n) on the update on which the counter reaches or passes the
  // moment letter n comes due (at most once per update, n the latest).
  template <typename F>
  void Due(const TickCounter& line, F&& f) const {
    if (Num == Den) {
      line.Every(Start, TicksPerLetter, std::forward<F>(f));
      return;
    }
    const int s = line.t - Start;
    if (s < 0) return;
    const int per = TicksPerLetter * Den;
    const int n = s * Num / per;
    const int before = s - line.d;  // the count of the update before
    if (line.d == 0 ? s * Num % per < Num : before < 0 || before * Num / per < n) f(n);
  }

  // The same pace at the player's text speed: half as fast when slow,
  // twice as fast when fast.
  RevealPace At(game::settings::TextSpeed speed) const;
};

// `text` wrapped to `columns` for the settings' language, ready to reveal.
std::string WrapForReveal(std::string_view text, int columns = kRevealColumns);

}  // namespace util
