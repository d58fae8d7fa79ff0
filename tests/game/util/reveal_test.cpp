/*
 * Tests the letter-by-letter text reveal. RevealLetters turns a count of due letters into how much
 * of a line shows, and Shown cuts the text to that result. RevealPace decides on which counter
 * update each new letter comes due, and WrapForReveal breaks text into lines for the settings
 * language. Each test walks a table of cases in a loop and tags failures with the case name. The
 * pace test drives a TickState one update at a time, so the letter reported by Due can be traced
 * against the counter's count.
 */
#include "game/util/reveal.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/settings/settings.h"

namespace {

TEST(RevealTest, SpacesAndLineFeedsAreFree) {
  // n is the number of paid letters due, and letters is the code points shown, free ones included.
  // For example, "Hello there" with n = 6 pays for H, e, l, l, o and t, gets the space free, and
  // shows 7 code points. With "a b c d" and n = 2, the output stops at b, so the space after it is
  // not shown.
  struct Case {
    const char* name;
    const char* text;
    int n;
    bool fullyShown;
    const char* shown;
    int letters;
    bool complete;
  };
  // Only the ASCII space and the line feed are free in these cases. The ideographic space in the
  // last case is paid like a letter, so n = 2 stops right after it.
  const Case cases[] = {
      {"nothing due yet", "Hello there", 0, false, "", 0, false},
      {"first letter", "Hello there", 1, false, "H", 1, false},
      {"the space among the first six is free", "Hello there", 6, false, "Hello t", 7, false},
      {"a free letter is counted once", "a b c d", 2, false, "a b", 3, false},
      {"three spaces in the first ten", "ab cd ef ghij", 10, false, "ab cd ef ghij", 13, true},
      {"one short", "ab cd ef ghij", 9, false, "ab cd ef ghi", 12, false},
      {"line feeds are free too", "ab\ncd", 3, false, "ab\nc", 4, false},
      {"free letters can complete a line", "ab\ncd", 4, false, "ab\ncd", 5, true},
      {"past the end", "abc", 99, false, "abc", 3, true},
      {"fully shown at once", "Hello there", 2, true, "Hello there", 11, true},
      {"letters are code points", "日本語のテキスト", 3, false, "日本語", 3, false},
      {"wide text with a line feed", "ほんの\n目を", 4, false, "ほんの\n目", 5, false},
      {"an empty line is complete", "", 0, false, "", 0, true},
      {"an ideographic space costs time", "あ　い", 2, false, "あ　", 2, false},
  };
  for (const auto& c : cases) {
    // fullyShown overrides n: "Hello there" with n = 2 still shows all 11 letters. Empty text
    // counts as complete even with nothing due.
    auto r = util::RevealLetters(c.text, c.n, c.fullyShown);
    // Letters are counted in code points, not bytes: "日本語のテキスト" with n = 3 shows three characters.
    EXPECT_EQ(util::Shown(c.text, r), c.shown) << c.name;
    EXPECT_EQ(r.Letters, c.letters) << c.name;
    EXPECT_EQ(r.Complete, c.complete) << c.name;
  }
}

// Which updates of a line's counter bring which letter, at the paces of the
// story (a letter an update, the heroine's every second) and of the intro's
// captions (from delay + 20 on, every 2 updates in English, 4 otherwise).
TEST(RevealTest, PaceCountsFromTheLinesStart) {
  using Speed = game::settings::TextSpeed;
  // A pace reads as {first count, interval}, and letter k comes due at count first + k × interval.
  // For example, {6, 2} gives letter 0 at count 6, letter 1 at 8 and letter 2 at 10.
  struct Case {
    const char* name;
    util::RevealPace pace;
    std::vector<std::pair<int, int>> due;  // (count, n) over counts 1..12
  };
  // At(Slow) doubles the interval: {1, 2} brings letters at counts 1, 5 and 9. At(Fast) halves it.
  // Where the interval is already 1, Fast skips ahead instead, so at update k the story reports
  // letter 2(k − 1).
  const Case cases[] = {
      {"story", {1, 1}, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10}, {12, 11}}},
      {"heroine", {1, 2}, {{1, 0}, {3, 1}, {5, 2}, {7, 3}, {9, 4}, {11, 5}}},
      {"intro caption in English", {6, 2}, {{6, 0}, {8, 1}, {10, 2}, {12, 3}}},
      {"intro caption in Japanese", {5, 4}, {{5, 0}, {9, 1}}},
      // The player's text speed; normal is the pace itself.
      {"story at normal speed", util::RevealPace{1, 1}.At(Speed::Normal),
       {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10}, {12, 11}}},
      {"story slow", util::RevealPace{1, 1}.At(Speed::Slow), {{1, 0}, {3, 1}, {5, 2}, {7, 3}, {9, 4}, {11, 5}}},
      {"story fast", util::RevealPace{1, 1}.At(Speed::Fast),
       {{1, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 8}, {6, 10}, {7, 12}, {8, 14}, {9, 16}, {10, 18}, {11, 20}, {12, 22}}},
      {"heroine slow", util::RevealPace{1, 2}.At(Speed::Slow), {{1, 0}, {5, 1}, {9, 2}}},
      {"heroine fast", util::RevealPace{1, 2}.At(Speed::Fast),
       {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10}, {12, 11}}},
  };
  for (const auto& c : cases) {
    util::TickState line;
    // Change restarts the count at 0, so the twelve Advance(1) calls give counts 1 to 12.
    line.Change("7");
    std::vector<std::pair<int, int>> got;
    for (int update = 1; update <= 12; ++update) {
      line.Advance(1);
      // Due calls back at most once per update, and only when a new letter has come due.
      c.pace.Due(line, [&](int n) { got.push_back({line.t, n}); });
    }
    EXPECT_EQ(got, c.due) << c.name;
  }
  // A counter that jumps (skipping) brings the latest letter once.
  util::TickCounter fast;
  std::vector<int> got;
  // The counter jumps 4 per update to counts 4, 8 and 12. Pace {1, 3} brings letters at 1, 4, 7
  // and 10, so the latest letters are 1, 2 and 3, and letter 0 is never reported.
  for (int i = 0; i < 3; ++i) {
    fast.Advance(4);
    util::RevealPace{1, 3}.Due(fast, [&](int n) { got.push_back(n); });
  }
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  got.clear();
  // Starts over from a zeroed counter for the slow case.
  fast = {};
  for (int i = 0; i < 3; ++i) {
    fast.Advance(4);
    // Slow makes the interval 6, so letters come at counts 1, 7 and 13. Count 4 brings letter 0
    // and count 8 brings letter 1. Count 12 brings nothing new, so no call is made.
    util::RevealPace{1, 3}.At(Speed::Slow).Due(fast, [&](int n) { got.push_back(n); });
  }
  EXPECT_EQ(got, (std::vector<int>{0, 1}));
}

TEST(RevealTest, WrapsForTheSettingsLanguage) {
  // With no width given, WrapForReveal takes its width from the global language setting. Twelve
  // "word " make 60 characters, which need a break at or before 56.
  game::settings::Current.Lang = "en";
  std::string words;
  for (int i = 0; i < 12; ++i) words += "word ";
  auto wrapped = util::WrapForReveal(words);
  ASSERT_NE(wrapped.find('\n'), std::string::npos);
  EXPECT_LE(wrapped.find('\n'), 56u);
  // An explicit width of 200 fits all 60 characters on one line.
  EXPECT_EQ(util::WrapForReveal(words, 200).find('\n'), std::string::npos);
}

}  // namespace
