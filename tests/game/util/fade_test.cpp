/*
 * Checks the fade helpers. FadeInAlpha and FadeOutAlpha turn a tick and a duration into the alpha
 * of a black overlay. FadeTimer holds a phase and a tick count t. DrawFade and its In and Out
 * variants fill the whole screen at that alpha. The screen size comes from the global
 * game::settings::Current.Resolution, which the draw test sets and then clears, and
 * RecordingScreen keeps each fill so the test can compare it.
 */
#include "game/util/fade.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "support/recording_screen.h"

namespace {

// One rounding rule: the real value truncated, so a fade in and a fade out
// meet at 127 halfway through 30 updates (255 - 255 * 15 / 30 in integers
// would give 128).
TEST(FadeTest, AlphaTruncatesTheRealValue) {
  struct Case {
    int s, duration;
    int in, out;
  };
  // Each row is {tick, duration, fade-in alpha, fade-out alpha}. For 1 of 30, the fade in is 255 *
  // 29 / 30 = 246.5, truncated to 246, and the fade out is 255 / 30 = 8.5, truncated to 8. For 2
  // of 5, the values are 255 * 3 / 5 = 153 and 255 * 2 / 5 = 102.
  const Case cases[] = {
      {0, 30, 255, 0},   {1, 30, 246, 8},  {15, 30, 127, 127}, {29, 30, 8, 246},
      {0, 60, 255, 0},   {1, 60, 250, 4},  {30, 60, 127, 127}, {59, 60, 4, 250},
      {1, 45, 249, 5},   {44, 45, 5, 249}, {2, 5, 153, 102},   {4, 5, 51, 204},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::FadeInAlpha(c.s, c.duration), c.in) << c.s << "/" << c.duration;
    EXPECT_EQ(util::FadeOutAlpha(c.s, c.duration), c.out) << c.s << "/" << c.duration;
  }
  // Without a duration, both helpers give the same 127 as tick 15 of 30.
  EXPECT_EQ(util::FadeInAlpha(15), 127);
  EXPECT_EQ(util::FadeOutAlpha(15), 127);
}

TEST(FadeTest, DrawsOnlyInsideTheSpan) {
  game::settings::Current.Resolution = "1920x1080";
  using P = util::FadePhase;
  struct Case {
    P phase;  // the timer's phase for DrawFade
    const char* name;
    int s;
    int alpha;  // -1: nothing drawn
  };
  // Ticks below 0 or at 30 and beyond draw nothing, and so does phase None. Tick 0 of a fade out
  // still draws one fill, at alpha 0.
  const Case cases[] = {{P::Out, "out", -1, -1}, {P::Out, "out", 0, 0},  {P::Out, "out", 15, 127},
                        {P::Out, "out", 29, 246}, {P::Out, "out", 30, -1}, {P::In, "in", 0, 255},
                        {P::In, "in", 15, 127},   {P::In, "in", 29, 8},    {P::In, "in", 30, -1},
                        {P::None, "none", 5, -1}};
  for (const auto& c : cases) {
    util::FadeTimer fade;
    fade.Change(c.phase);
    // Writing t straight after Change puts the timer on the tick under test without advancing it.
    fade.t = c.s;
    testsupport::RecordingScreen byName, direct;
    util::DrawFade(byName, fade);
    // DrawFade must draw exactly what the phase's own function draws, so both screens are checked
    // against the same fill.
    if (c.phase == P::In) util::DrawFadeIn(direct, fade);
    if (c.phase == P::Out) util::DrawFadeOut(direct, fade);
    if (c.alpha < 0) {
      EXPECT_TRUE(byName.fills.empty()) << c.name << " " << c.s;
      EXPECT_TRUE(direct.fills.empty()) << c.name << " " << c.s;
      continue;
    }
    for (const auto* screen : {&byName, &direct}) {
      ASSERT_EQ(screen->fills.size(), 1u) << c.name << " " << c.s;
      const auto& f = screen->fills[0];
      EXPECT_EQ(f.color, platform::Color::RGBA8(0, 0, 0, c.alpha)) << c.name << " " << c.s;
      EXPECT_EQ(std::make_tuple(f.x, f.y, f.w, f.h), std::make_tuple(0.0, 0.0, 1920.0, 1080.0));
    }
  }
  game::settings::Current.Resolution = "1280x720";
  testsupport::RecordingScreen screen;
  // With an explicit duration of 60, this counter gives the 250 the table lists for tick 59 of 60,
  // sized to the 1280x720 now set.
  util::DrawFadeOut(screen, util::TickCounter{59, 1, 0}, 60);
  ASSERT_EQ(screen.fills.size(), 1u);
  EXPECT_EQ(screen.fills[0].color, platform::Color::RGBA8(0, 0, 0, 250));
  EXPECT_EQ(screen.fills[0].w, 1280);
  EXPECT_EQ(screen.fills[0].h, 720);
  // Resolution is global, so it is emptied for the tests that follow.
  game::settings::Current.Resolution = "";
}

TEST(FadeTest, FadeOutStartsOnceAndEndsAfterItsDuration) {
  util::FadeTimer fade;
  fade.Change(util::FadePhase::In);
  fade.Advance(7);
  int doneAt = -1;
  // On an In timer, FadeOutDone switches the phase to Out and resets t to 0, which the checks at
  // update 1 confirm. It then reports done once Out has run for 30 more updates.
  for (int update = 1; update <= 40 && doneAt < 0; ++update) {
    fade.Advance(1);  // the owner's advance, before it asks
    if (util::FadeOutDone(fade)) doneAt = update;
    if (update == 1) {
      EXPECT_EQ(fade.phase, util::FadePhase::Out);
      EXPECT_EQ(fade.t, 0);
    }
  }
  // Out on the first update, done on the 30th after it.
  EXPECT_EQ(doneAt, 31);
  EXPECT_TRUE(util::FadeOutDone(fade));
  util::FadeTimer shortFade;
  // With a duration of 2, a fresh timer is not yet done; after two ticks it is.
  EXPECT_FALSE(util::FadeOutDone(shortFade, 2));
  shortFade.Advance(2);
  EXPECT_TRUE(util::FadeOutDone(shortFade, 2));
}

}  // namespace
