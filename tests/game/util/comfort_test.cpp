/*
 * Tests util::Comforts, which holds the Hidden and AutoAdvance switches. HandleInput decides per
 * update which input the comforts take for themselves, the rest going to the scene. Due, called
 * once per update, says when a fully shown line has waited long enough to move on.
 */
#include "game/util/comfort.h"

#include <gtest/gtest.h>

#include "support/input.h"

namespace {

using platform::Key;

// Only a right-button release is set, which HandleInput treats as a right click.
platform::InputSnapshot rightClick() {
  platform::InputSnapshot in;
  in.right.released = true;
  return in;
}

// What one update's input does to the comforts, and whether the scene still
// gets it.
TEST(ComfortsTest, InputTurnsThemOnAndOff) {
  struct Case {
    const char* name;
    bool hidden, autoAdvance;  // before
    platform::InputSnapshot in;
    bool canHide, wouldAdvance;
    bool used, hiddenAfter, autoAfter;
  };
  const auto click = testsupport::Release(10, 10);
  const auto press = testsupport::Press(10, 10);
  // used is HandleInput's result, where true means the scene must not get the input. A key held
  // for two updates does not toggle auto-advance. With auto-advance on, a click or key stops it
  // and is used, unless wouldAdvance is false: then the click still reaches the scene. While
  // hidden, any click or key only shows again, and a press or held S is taken without showing.
  const Case cases[] = {
      {"nothing", false, false, {}, true, true, false, false, false},
      {"a click is the scene's", false, false, click, true, true, false, false, false},
      {"A turns auto-advance on", false, false, testsupport::Key(Key::A), true, true, true, false, true},
      {"A held on does nothing more", false, true, testsupport::Key(Key::A, 2), true, true, false, false, true},
      {"A turns it off", false, true, testsupport::Key(Key::A), true, false, true, false, false},
      {"a click stops it instead of moving on", false, true, click, true, true, true, false, false},
      {"a key stops it instead of moving on", false, true, testsupport::Key(Key::Space), true, true, true, false,
       false},
      {"a click on a select stops it and answers", false, true, click, true, false, false, false, false},
      {"a press is no click", false, true, press, true, true, false, false, true},
      {"a right click hides", false, false, rightClick(), true, true, true, true, false},
      {"H hides", false, false, testsupport::Key(Key::H), true, true, true, true, false},
      {"where hiding is not allowed a right click is the scene's", false, false, rightClick(), false, true, false,
       false, false},
      {"hidden, a click only shows", true, false, click, true, true, true, false, false},
      {"hidden, a key only shows", true, false, testsupport::Key(Key::Z), true, true, true, false, false},
      {"hidden, A only shows", true, false, testsupport::Key(Key::A), true, true, true, false, false},
      {"hidden, S held is nobody's", true, false, testsupport::HoldS(), true, true, true, true, false},
      {"hidden, a press is nobody's", true, false, press, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    util::Comforts comforts;
    comforts.Hidden = c.hidden;
    comforts.AutoAdvance = c.autoAdvance;
    EXPECT_EQ(comforts.HandleInput(c.in, c.canHide, c.wouldAdvance), c.used) << c.name;
    EXPECT_EQ(comforts.Hidden, c.hiddenAfter) << c.name;
    EXPECT_EQ(comforts.AutoAdvance, c.autoAfter) << c.name;
  }
}

// The updates a fully shown line waits before auto-advance moves on.
int updatesToMoveOn(util::Comforts& comforts, std::string_view text, std::string_view key = "3") {
  for (int n = 1; n <= 1000; ++n)
    if (comforts.Due(true, key, text)) return n;
  return -1;
}

TEST(ComfortsTest, AutoAdvanceWaitsLongerForLongerLines) {
  util::Comforts comforts;
  comforts.AutoAdvance = true;
  // The delay is 30 plus 2 for each character that is not a space or line feed, punctuation
  // included. So "Hi." gives 36 and "A longer line." gives 54, and Due answers on exactly that
  // call. Each answer adds one to AutoAdvances.
  EXPECT_EQ(util::AutoAdvanceDelay(""), 30);
  EXPECT_EQ(util::AutoAdvanceDelay("Hi there,\nyou."), 30 + 2 * 12);  // spaces and line feeds are free
  EXPECT_EQ(util::AutoAdvanceDelay("日本語"), 30 + 2 * 3);                // letters, not bytes
  EXPECT_EQ(updatesToMoveOn(comforts, "Hi."), 36);
  EXPECT_EQ(comforts.AutoAdvances, 1);
  EXPECT_EQ(updatesToMoveOn(comforts, "A longer line.", "4"), 54);
  EXPECT_EQ(comforts.AutoAdvances, 2);
}

TEST(ComfortsTest, AutoAdvanceWaitsAgainAfterAPause) {
  util::Comforts comforts;
  comforts.AutoAdvance = true;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(comforts.Due(true, "3", "Hi."));
  // Not waiting (a select, a window, a line still revealing): the wait
  // starts over; so it does for another line and while hidden.
  EXPECT_FALSE(comforts.Due(false, "3", "Hi."));
  EXPECT_EQ(updatesToMoveOn(comforts, "Hi."), 36);
  // Twenty updates on line "5" don't carry over: line "6" still needs the full 36.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(comforts.Due(true, "5", "Hi."));
  EXPECT_EQ(updatesToMoveOn(comforts, "Hi.", "6"), 36);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(comforts.Due(true, "7", "Hi."));
  comforts.Hidden = true;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(comforts.Due(true, "7", "Hi."));
  comforts.Hidden = false;
  EXPECT_EQ(updatesToMoveOn(comforts, "Hi.", "7"), 36);
  // Off, it never moves on.
  comforts.AutoAdvance = false;
  // AutoAdvances stays at 3, since Due never answers while off.
  EXPECT_EQ(updatesToMoveOn(comforts, "Hi."), -1);
  EXPECT_EQ(comforts.AutoAdvances, 3);
}

}  // namespace
