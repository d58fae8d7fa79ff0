/*
 * Tests character sprites built from frame folders. loadFrameCounts reads the oneshot, open and
 * blink counts from counts.csv, and newEye splits a folder of frames by them. NewSprite puts eyes,
 * full marks, an optional mouth and optional unhealthy eyes into a Sprite. Update(talking, status)
 * then moves the eyes, the blink jolt, the mouth and the flash forward. Frames are told apart by
 * the red of their top-left pixel. MountedDir writes each test's files into the asset tree, and
 * Character sets the global resolution that the blink offset scales by.
 */
#include "game/util/sprite.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "support/assets.h"
#include "support/recording_screen.h"

namespace {

using testsupport::MountedDir;

// The Frames helper's last argument is the red of the folder's first frame, so frame k of a folder
// started at r reads r + k.
int red(const platform::Image& img) { return platform::R(img.PixelAt(0, 0)); }

// Character "a": expression "smile" with counts 2,3,2 over seven eye frames
// (reds 0-6), full marks (reds 200-201); options add a mouth (reds 100-103)
// and unhealthy eyes (reds 50-56).
struct Character {
  // Both optional folders exist by default. The 1920×1080 resolution gives the two screen pixels
  // per unit that the blink test expects.
  explicit Character(bool mouth = true, bool insane = true) {
    m.Text("images/characters/a/smile/counts.csv", "2,3,2\n");
    m.Frames("images/characters/a/smile", "smile", 7, 0);
    m.Frames("images/characters/a/full", "full", 2, 200);
    if (mouth) m.Frames("images/characters/a/smile-mouth", "mouth-smile", 4, 100);
    if (insane) m.Frames("images/characters/a/smile-insane", "smile", 7, 50);
    game::settings::Current.Resolution = "1920x1080";
  }
  util::Sprite sprite() {
    auto s = util::NewSprite("a", "smile");
    EXPECT_TRUE(s) << s.error().Text();
    return *s;
  }
  MountedDir m;
};

// Parse rules shown by the cases: lines starting with # are skipped, and only the first record is
// read. Fields past the third are ignored. Fewer than three fields is an error that gives the
// count found, and a non-number, even an empty one, is an error that quotes the field.
TEST(FrameCountsTest, Parse) {
  MountedDir m;
  struct Case {
    const char* text;
    util::counts want;
    const char* err;  // nullptr: no error
  };
  const Case cases[] = {
      {"9,3,2\n", {9, 3, 2}, nullptr},
      {"0,1,1", {0, 1, 1}, nullptr},
      {"# oneshot, open, blink\n5,3,2\n0,0,0\n", {5, 3, 2}, nullptr},
      {"5,3,2,7\n", {5, 3, 2}, nullptr},
      {"5,3\n", {}, "images/c/counts.csv: expected 3 frame counts, found 2"},
      {"", {}, "images/c/counts.csv: expected 3 frame counts, found 0"},
      {"5,x,2\n", {}, "invalid whole number: \"x\""},
      {"5,3,\n", {}, "invalid whole number: \"\""},
  };
  for (const auto& c : cases) {
    m.Text("images/c/counts.csv", c.text);
    auto got = util::loadFrameCounts("images/c");
    if (c.err) {
      ASSERT_FALSE(got.has_value()) << c.text;
      EXPECT_EQ(got.error().Text(), c.err);
    } else {
      ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error().Text();
      EXPECT_EQ(got->oneshot, c.want.oneshot);
      EXPECT_EQ(got->open, c.want.open);
      EXPECT_EQ(got->blink, c.want.blink);
    }
  }
  // A missing counts.csv is an open error naming the path under the mounted root.
  EXPECT_EQ(util::loadFrameCounts("images/none").error().Text(),
            "open demo/images/none/counts.csv: file does not exist");
}

TEST(NewEyeTest, SplitsByCounts) {
  MountedDir m;
  m.Frames("images/e", "e", 15);
  // The third number does not limit the blink loop: it takes the rest.
  auto e = util::newEye("images/e", {9, 3, 2});
  ASSERT_TRUE(e) << e.error().Text();
  ASSERT_TRUE(e->has_value());
  const util::eye& eye = **e;
  ASSERT_TRUE(eye.oneshot);
  EXPECT_EQ(eye.oneshot->FrameCount(), 9);
  EXPECT_FALSE(eye.oneshot->IsLoop());
  EXPECT_EQ(eye.open.FrameCount(), 3);
  EXPECT_EQ(eye.open.Frames()[0].Order, 9);
  EXPECT_EQ(eye.blink.FrameCount(), 3);
  EXPECT_EQ(eye.blink.Frames()[0].Order, 12);
  EXPECT_TRUE(eye.open.IsLoop() && eye.blink.IsLoop());

  // A oneshot count of 0 leaves no oneshot. Open then takes frames 0–3 and blink takes the other
  // 11.
  auto noOneshot = util::newEye("images/e", {0, 4, 2});
  ASSERT_TRUE(noOneshot);
  EXPECT_FALSE((*noOneshot)->oneshot);
  EXPECT_EQ((*noOneshot)->blink.FrameCount(), 11);

  // A missing folder is success with no eye, which is how optional folders can be absent.
  auto missing = util::newEye("images/none", {0, 1, 1});
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->has_value());

  // These cases fail because they leave no blink frame: 12 + 3 uses all 15 frames, and 0 + 15 does
  // too. A negative count is also refused.
  for (util::counts c : {util::counts{12, 3, 2}, util::counts{0, 15, 1}, util::counts{-1, 3, 2}})
    EXPECT_FALSE(util::newEye("images/e", c)) << c.oneshot << "," << c.open;
}

TEST(SpriteTest, EyesPlayOneshotOpenAndBlink) {
  Character ch;
  auto s = ch.sprite();
  EXPECT_EQ(red(s.Current), 0);  // shown before the first update too
  std::map<int, int> seen;
  // 302 updates cover two blink windows, at 150 and 300.
  for (int t = 1; t <= 302; ++t) {
    s.Update(false, util::kSpriteHealthy);
    seen[t] = red(s.Current);
  }
  // One-shot frames 0-1, then the open loop (2-4) at three ticks a frame.
  std::vector<int> first;
  for (int t = 1; t <= 10; ++t) first.push_back(seen[t]);
  EXPECT_EQ(first, (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 3, 3}));
  // The blink window at ticks 150-151 shows the blink loop (5-6); the open
  // loop pauses and resumes where it was.
  EXPECT_EQ(seen[149], 4);
  EXPECT_EQ(seen[150], 5);
  EXPECT_EQ(seen[151], 5);
  EXPECT_EQ(seen[152], 2);
  EXPECT_EQ(seen[300], 6);  // third and fourth blink ticks: the next blink frame
  EXPECT_EQ(seen[301], 6);
}

TEST(SpriteTest, BlinkOffset) {
  Character ch;
  auto s = ch.sprite();
  std::vector<double> got;
  for (int t = 1; t <= 154; ++t) {
    s.Update(false, util::kSpriteHealthy);
    if (t >= 150) got.push_back(s.BlinkOffsetX());
  }
  // In units these are 0, −10 and 5.
  EXPECT_EQ(got, (std::vector<double>{0, -20, 10, 0, 0}));  // 1920 wide: two screen pixels a unit
  // The offset is scaled by the current resolution at each call, not the one at creation: −10
  // units become −10 × 1280 / 960 pixels.
  game::settings::Current.Resolution = "1280x720";
  for (int t = 155; t <= 301; ++t) s.Update(false, util::kSpriteHealthy);
  EXPECT_NEAR(s.BlinkOffsetX(), -10 * 1280 / 960.0, 1e-9);
  // Talking clears the offset on the same update.
  s.Update(true, util::kSpriteHealthy);  // no jolt while talking
  EXPECT_EQ(s.BlinkOffsetX(), 0);
}

// While talking, TalkTick goes 1, 3, 5. It restarts at 1 on the first silent update and keeps
// climbing by 2.
TEST(SpriteTest, MouthRunsOnAfterTalking) {
  Character ch;
  auto s = ch.sprite();
  ASSERT_TRUE(s.CurrentMouth);
  EXPECT_EQ(red(*s.CurrentMouth), 100);
  std::vector<int> mouth, talk;
  for (int i = 0; i < 10; ++i) {
    s.Update(i < 3, util::kSpriteHealthy);
    mouth.push_back(red(*s.CurrentMouth) - 100);
    talk.push_back(s.TalkTick().Elapsed());
  }
  // The mouth steps one frame per three updates of talk ticks. It keeps moving through update
  // index 7 and then falls back to frame 0.
  EXPECT_EQ(talk, (std::vector<int>{1, 3, 5, 1, 3, 5, 7, 9, 11, 13}));
  // Five more updates of movement after the line, then the closed mouth.
  EXPECT_EQ(mouth, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 0, 0}));
}

// Twelve talking updates give the flash in steps of three updates: 0, −4, +4, 0. The thirteenth
// update ends it, and a silent update leaves it off.
TEST(SpriteTest, FlashX) {
  Character ch;
  auto s = ch.sprite();
  EXPECT_FALSE(s.FlashX().first);
  std::vector<std::pair<bool, int>> got;
  for (int i = 0; i < 13; ++i) {
    s.Update(true, util::kSpriteHealthy);
    got.push_back(s.FlashX());
  }
  std::vector<std::pair<bool, int>> want = {{true, 0},  {true, 0},  {true, 0}, {true, -4}, {true, -4},
                                            {true, -4}, {true, 4},  {true, 4}, {true, 4},  {true, 0},
                                            {true, 0},  {true, 0},  {false, 0}};
  EXPECT_EQ(got, want);
  s.Update(false, util::kSpriteHealthy);
  EXPECT_FALSE(s.FlashX().first);
}

TEST(SpriteTest, StatusLooks) {
  Character ch;
  auto s = ch.sprite();
  testsupport::RecordingScreen screen;

  // Full status lays the marks over the eyes without changing the eye frame. Draw order is eyes,
  // marks, mouth, and images are matched by data pointer.
  s.Update(false, util::kSpriteFull);
  ASSERT_TRUE(s.CurrentFull);
  EXPECT_EQ(red(s.Current), 0);
  EXPECT_EQ(red(*s.CurrentFull), 200);
  s.Draw(screen, {});
  ASSERT_EQ(screen.images.size(), 3u);  // eyes, full marks, mouth
  EXPECT_EQ(screen.images[1].image, s.CurrentFull->Data().get());
  EXPECT_EQ(screen.images[2].image, s.CurrentMouth->Data().get());

  // The marks go at once and the stored eye frame is untouched.
  s.Update(false, util::kSpriteHealthy);
  EXPECT_FALSE(s.CurrentFull);
  EXPECT_EQ(red(s.Current), 0);
  // Clears the recording so that only the second draw's images are counted.
  screen.Clear({});
  s.Draw(screen, {});
  EXPECT_EQ(screen.images.size(), 2u);

  s.Update(false, util::kSpriteUnhealthy);
  // The unhealthy eyes keep the eye's place: by update three the healthy trace also shows frame 1.
  EXPECT_EQ(red(s.Current), 51);  // one-shot frame 1 of the unhealthy eyes
}

// With neither optional folder, unhealthy status falls back to healthy eyes, and talking draws no
// mouth.
TEST(SpriteTest, OptionalFolders) {
  Character ch(/*mouth=*/false, /*insane=*/false);
  auto s = ch.sprite();
  EXPECT_FALSE(s.HasMouth());
  EXPECT_FALSE(s.HasUnhealthy());
  s.Update(true, util::kSpriteUnhealthy);
  EXPECT_FALSE(s.CurrentMouth);
  EXPECT_EQ(red(s.Current), 0);  // healthy eyes
  testsupport::RecordingScreen screen;
  s.Draw(screen, {});
  EXPECT_EQ(screen.images.size(), 1u);
}

// The expression's counts and the full folder are required. b has no full folder, so building b
// fails on it.
TEST(SpriteTest, Errors) {
  Character ch;
  EXPECT_EQ(util::NewSprite("a", "sad").error().Text(),
            "open demo/images/characters/a/sad/counts.csv: file does not exist");
  ch.m.Text("images/characters/b/smile/counts.csv", "0,1,1\n");
  ch.m.Frames("images/characters/b/smile", "smile", 2);
  EXPECT_EQ(util::NewSprite("b", "smile").error().Text(), "directory or file not found: images/characters/b/full");
  // Unhealthy eyes too few for the counts.
  ch.m.Frames("images/characters/b/full", "full", 1);
  ch.m.Frames("images/characters/b/smile-insane", "smile", 1);
  EXPECT_FALSE(util::NewSprite("b", "smile"));
}

}  // namespace
