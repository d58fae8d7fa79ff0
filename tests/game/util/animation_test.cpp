/*
 * Checks util::Animation's frame timing and the loaders that build animations from numbered PNG
 * files. Timing cases build equal-length frames with build and read the frame index after each
 * Update through ids. Loader cases write pictures into a MountedDir, then check order, lengths,
 * pixels and error texts. Paths given without "demo/" come back with it in stored file names and
 * error messages. The last test covers LocalizedPicture choosing a language's version of a
 * picture.
 */
#include "game/util/animation.h"

#include <gtest/gtest.h>

#include "game/util/random.h"
#include "support/assets.h"
#include "support/recording_screen.h"

namespace {

using testsupport::MountedDir;

// Takes the animation by value, so the caller's one keeps its position. Each entry of steps goes
// to one Update, and the frame index after it is recorded, giving one output per step.
std::vector<int> ids(util::Animation a, const std::vector<int>& steps) {
  std::vector<int> out;
  for (int cnt : steps) {
    a.Update(cnt);
    out.push_back(a.CurrentID());
  }
  return out;
}

util::Animation build(int frames, int length, bool loop) {
  std::vector<util::Frame> fs(frames);
  for (int i = 0; i < frames; ++i) fs[i].Length = length;
  return util::Animation(std::move(fs), loop);
}

TEST(AnimationTest, Timing) {
  struct Case {
    const char* name;
    int frames, length;
    bool loop;
    std::vector<int> steps, want;
  };
  // Trace of the first case: counts 1 and 2 stay on frame 0, and count 3 enters frame 1, which
  // starts at 3. Frame 2 then comes at 6 and frame 0 again at 9. In the surplus case each update
  // advances at most one frame, and the new frame starts at the current count. After 10, 20 and
  // 30, frame 0 starts at 30, so 31 and 32 hold it and 33 moves on. With length 0, every call,
  // even Update(0), moves one frame until a non-looping animation reaches its last.
  const std::vector<Case> cases = {
      // The first advance comes when count - currentStartedAt reaches the length.
      {"length 3 by ones", 3, 3, true, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 1, 2, 2, 2, 0}},
      {"surplus dropped", 3, 3, true, {10, 10, 10, 1, 1, 1}, {1, 2, 0, 0, 0, 1}},
      {"non-looping holds last", 2, 4, false, {1, 1, 1, 1, 1, 1, 1, 1, 10}, {0, 0, 0, 1, 1, 1, 1, 1, 1}},
      {"speed 0 single frame", 1, 0, false, {1, 1, 1}, {0, 0, 0}},
      {"speed 0 runs one per call", 3, 0, false, {1, 1, 1, 1, 0}, {1, 2, 2, 2, 2}},
      {"speed 0 looping", 3, 0, true, {1, 1, 1, 1}, {1, 2, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(build(c.frames, c.length, c.loop), c.steps), c.want) << c.name;
}

// Update returns true only on the update that entered a new frame. With length 2 that is the
// second tick; the third stays on frame 1.
TEST(AnimationTest, UpdateReportsNewFrame) {
  auto a = build(2, 2, true);
  EXPECT_FALSE(a.Update(1));
  EXPECT_TRUE(a.Update(1));
  EXPECT_FALSE(a.Update(1));
}

TEST(AnimationTest, Over) {
  // Frame 1 is entered on the fourth tick; Over four ticks later.
  auto a = build(2, 4, false);
  std::vector<bool> over;
  for (int i = 1; i <= 10; ++i) {
    a.Update(1);
    over.push_back(a.Over());
  }
  EXPECT_EQ(over, (std::vector<bool>{false, false, false, false, false, false, false, true, true, true}));
  EXPECT_EQ(a.CurrentID(), 1);

  auto loop = build(2, 1, true);
  for (int i = 0; i < 10; ++i) loop.Update(1);
  EXPECT_FALSE(loop.Over());

  // A last frame of length 0 holds for ever.
  auto held = build(2, 0, false);
  for (int i = 0; i < 10; ++i) held.Update(1);
  EXPECT_EQ(held.CurrentID(), 1);
  EXPECT_FALSE(held.Over());
}

TEST(AnimationTest, InitAndRandomNext) {
  auto a = build(5, 3, true);
  for (int i = 0; i < 7; ++i) a.Update(1);
  // Init puts the animation back on frame 0 with its count restarted, so the next frame again
  // needs the full three ticks.
  a.Init();
  EXPECT_EQ(a.CurrentID(), 0);
  EXPECT_EQ(ids(a, {1, 1, 1}), (std::vector<int>{0, 0, 1}));

  // Reseeding with the same value makes RandomNext(5) land on the number RandomInt(5) just drew,
  // so the expected frame k is known beforehand.
  util::SeedRandom(42);
  int k = util::RandomInt(5);
  util::SeedRandom(42);
  a.Update(1);  // count 1, frame 0
  // RandomNext at count 1 starts frame k there. Counts 2 and 3 stay on k, and count 4 moves to
  // (k+1)%5.
  a.RandomNext(5);
  EXPECT_EQ(a.CurrentID(), k);
  // The new frame is entered now: it lasts its full length.
  EXPECT_EQ(ids(a, {1, 1, 1}), (std::vector<int>{k, k, (k + 1) % 5}));
}

// Copies share one frame list, the same object as the address check shows, but each keeps its own
// current frame and count.
TEST(AnimationTest, CopiesShareFramesNotPosition) {
  auto a = build(3, 1, true);
  auto b = a;
  b.Update(1);
  EXPECT_EQ(a.CurrentID(), 0);
  EXPECT_EQ(b.CurrentID(), 1);
  EXPECT_EQ(&a.Frames(), &b.Frames());
}

// A default-constructed Animation has no frames. Update reports no new frame, it is never Over,
// and Draw sends no image.
TEST(AnimationTest, EmptyAnimationIsInert) {
  util::Animation a;
  EXPECT_FALSE(a.Update(5));
  EXPECT_FALSE(a.Over());
  testsupport::RecordingScreen screen;
  a.Draw(screen, {});
  EXPECT_TRUE(screen.images.empty());
}

TEST(ParseFrameNumberTest, Names) {
  struct Case {
    const char* name;
    int want;  // -1: error
  };
  // The number is the digits after the last underscore and before the final ".png". Underscores
  // and hyphens earlier in the path don't matter. An empty part, a letter or a second extension
  // there is an error, and the error text quotes that part.
  const Case cases[] = {
      {"smile_0013.png", 13},
      {"demo/images/characters/a/smile-mouth/mouth-smile_0000.png", 0},
      {"demo/images/x/body_normal_0042.png", 42},
      {"demo/images/x_y/lefthand_0007.png", 7},
      {"demo/images/x/a_12x4.png", -1},
      {"demo/images/x/a_.png", -1},
      {"demo/images/x/a_0001.PNG.png", -1},
      {"demo/images/xy/plain.png", -1},
  };
  for (const auto& c : cases) {
    auto n = util::ParseFrameNumber(c.name);
    if (c.want < 0) {
      EXPECT_FALSE(n.has_value()) << c.name;
    } else {
      ASSERT_TRUE(n.has_value()) << c.name << ": " << n.error().Text();
      EXPECT_EQ(*n, c.want) << c.name;
    }
  }
  EXPECT_EQ(util::ParseFrameNumber("a_12x4.png").error().Text(), "invalid whole number: \"12x4\"");
}

TEST(NewAnimationTest, LoadsFolderInByteOrder) {
  MountedDir m;
  // The files are written out of order, and zero padding makes name order and number order agree.
  // The reds 10, 20, 30 therefore prove the frames were loaded sorted by name. The .csv file is
  // skipped, not treated as a broken frame.
  testsupport::WriteSolidPNG(m.Path("images/a/f_0010.png"), 2, 1, 30, 0, 0);
  testsupport::WriteSolidPNG(m.Path("images/a/f_0002.png"), 2, 1, 20, 0, 0);
  testsupport::WriteSolidPNG(m.Path("images/a/f_0001.png"), 2, 1, 10, 0, 0);
  m.Text("images/a/counts.csv", "1,1,1\n");  // not a frame

  auto a = util::NewAnimation("images/a", 2, false);
  ASSERT_TRUE(a) << a.error().Text();
  ASSERT_EQ(a->FrameCount(), 3);
  std::vector<int> orders, reds;
  for (const auto& f : a->Frames()) {
    orders.push_back(f.Order);
    reds.push_back(platform::R(f.Image.PixelAt(0, 0)));
    EXPECT_EQ(f.Length, 2);
  }
  EXPECT_EQ(orders, (std::vector<int>{1, 2, 10}));
  EXPECT_EQ(reds, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(a->Frames()[0].filename, "demo/images/a/f_0001.png");
  EXPECT_EQ(a->Frames()[0].Image.Width(), 2);

  // A path that already begins with "demo/" is used whole.
  EXPECT_TRUE(util::NewAnimation("demo/images/a", 2, false));
}

TEST(NewAnimationTest, Errors) {
  MountedDir m;
  m.Frames("images/bad", "f", 2);
  testsupport::WriteSolidPNG(m.Path("images/bad/f_00x1.png"), 1, 1, 0, 0, 0);
  m.Text("images/broken/f_0000.png", "not a png");
  m.Text("images/nopng/readme.txt", "x");
  m.Frames("images/four", "f", 4);

  struct Case {
    const char* name;
    util::Result<util::Animation> got;
    std::string want;  // prefix of the error
  };
  // A missing folder and a folder with no PNG give the same "not found" text. A missing file in a
  // name list is reported with its "demo/" path. Three lengths for four frames fail.
  const Case cases[] = {
      {"missing folder", util::NewAnimation("images/none", 3, true), "directory or file not found: images/none"},
      {"no png", util::NewAnimation("images/nopng", 3, true), "directory or file not found: images/nopng"},
      {"bad number", util::NewAnimation("images/bad", 3, true), "invalid whole number: \"00x1\""},
      {"broken png", util::NewAnimation("images/broken", 3, true), "png: "},
      {"missing file", util::LoadAnimationWithNames({"images/four/f_0000.png", "images/four/f_0009.png"}, 3, true),
       "open demo/images/four/f_0009.png: file does not exist"},
      {"empty list", util::LoadAnimationWithNames({}, 3, true), "no frames to load"},
      {"too few lengths", util::NewFreeAnimation("images/four", {60, 40, 40}, false),
       "3 frame lengths for 4 frames in images/four"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.got.has_value()) << c.name;
    EXPECT_TRUE(c.got.error().Text().starts_with(c.want)) << c.name << ": " << c.got.error().Text();
  }
  // Only the missing file's error is ErrorKind::NotExist, so a check for that kind does not match
  // a missing folder.
  auto missing = util::NewAnimation("images/none", 3, true);
  EXPECT_FALSE(missing.error().Is(util::ErrorKind::NotExist));
  auto file = util::LoadAnimationWithNames({"images/four/f_0009.png"}, 3, true);
  EXPECT_TRUE(file.error().Is(util::ErrorKind::NotExist));
}

TEST(NewAnimationTest, FreeAnimationLengths) {
  MountedDir m;
  m.Frames("images/shift", "shift", 4);
  // Each frame gets its own length in file order, and the surplus 99 is dropped. Frame 3 is
  // entered after 60 + 40 + 40 = 140 ticks.
  auto a = util::NewFreeAnimation("images/shift", {60, 40, 40, 60, 99}, false);
  ASSERT_TRUE(a) << a.error().Text();
  std::vector<int> lengths;
  for (const auto& f : a->Frames()) lengths.push_back(f.Length);
  EXPECT_EQ(lengths, (std::vector<int>{60, 40, 40, 60}));
  int ticks = 0;
  while (a->CurrentID() != 3) {
    a->Update(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 140);
}

TEST(NewAnimationTest, LoadWithNamesKeepsGivenOrder) {
  MountedDir m;
  m.Frames("images/m", "m", 3);
  // The list's order is kept rather than sorted, names with or without "demo/" are both accepted,
  // and each Order is still read from the name: 2, then 0.
  auto a = util::LoadAnimationWithNames({"images/m/m_0002.png", "demo/images/m/m_0000.png"}, 3, true);
  ASSERT_TRUE(a) << a.error().Text();
  ASSERT_EQ(a->FrameCount(), 2);
  EXPECT_EQ(a->Frames()[0].Order, 2);
  EXPECT_EQ(a->Frames()[1].Order, 0);
  EXPECT_EQ(a->Frames()[1].filename, "demo/images/m/m_0000.png");
}

// NewIcon loads images/ui/day/<name>.png for Current(false) and the <name>_hover folder as a
// looping animation for Current(true). Three ticks move the hover to its second frame, whose red
// is 11.
TEST(IconTest, NormalAndHover) {
  MountedDir m;
  testsupport::WriteSolidPNG(m.Path("images/ui/day/x.png"), 1, 1, 200, 0, 0);
  m.Frames("images/ui/day/x_hover", "x", 2, 10);
  auto icon = util::NewIcon("x");
  ASSERT_TRUE(icon) << icon.error().Text();
  EXPECT_EQ(platform::R(icon->Current(false).PixelAt(0, 0)), 200);
  EXPECT_EQ(platform::R(icon->Current(true).PixelAt(0, 0)), 10);
  for (int i = 0; i < 3; ++i) icon->Highlighted.Update(1);
  EXPECT_EQ(platform::R(icon->Current(true).PixelAt(0, 0)), 11);
  EXPECT_TRUE(icon->Highlighted.IsLoop());

  // When both are missing, the normal file's error is reported. Once it exists, the missing hover
  // folder is named instead.
  EXPECT_EQ(util::NewIcon("skip").error().Text(), "open demo/images/ui/day/skip.png: file does not exist");
  testsupport::WriteSolidPNG(m.Path("images/ui/day/left.png"), 1, 1, 0, 0, 0);
  EXPECT_EQ(util::NewIcon("left").error().Text(), "directory or file not found: images/ui/day/left_hover");
}

}  // namespace

// A picture with words is looked up in the reader's language first: frame
// folders get a language sub-folder, single files a language folder beside
// them; anything missing or empty falls back to the English picture.
TEST(LocalizedPictureTest, PicksTheLanguagesVersionOrFallsBack) {
  MountedDir m;
  m.Frames("images/faces/rin", "rin", 3);
  m.Frames("images/faces/rin/ja", "rin", 3);
  m.Text("images/faces/rin/zh-cn/readme.txt", "no frames here");
  m.Frames("images/card/en", "card", 1);
  m.Frames("images/card/ja", "card", 1);
  m.Text("images/ui/stamp.png", "x");
  m.Text("images/ui/ja/stamp.png", "x");
  m.Text("images/ui/zh-tw/other.png", "x");

  struct Case {
    const char* picture;
    const char* lang;
    const char* fallback;
    const char* want;
  };
  // Without a usable language folder the result is the fallback, or the picture itself when the
  // fallback is empty. So zh-cn gives "images/card/en" for the card, but "images/faces/rin" for
  // rin.
  const Case cases[] = {
      {"images/faces/rin", "ja", "", "images/faces/rin/ja"},
      {"images/faces/rin", "en", "", "images/faces/rin"},
      {"images/faces/rin", "zh-tw", "", "images/faces/rin"},  // no such folder
      {"images/faces/rin", "zh-cn", "", "images/faces/rin"},  // a folder without frames
      {"images/faces/rin", "", "", "images/faces/rin"},
      {"images/card", "ja", "images/card/en", "images/card/ja"},
      {"images/card", "zh-cn", "images/card/en", "images/card/en"},
      {"images/ui/stamp.png", "ja", "", "images/ui/ja/stamp.png"},
      {"images/ui/stamp.png", "zh-tw", "", "images/ui/stamp.png"},  // the folder holds other pictures only
      {"images/ui/stamp.png", "zh-cn", "", "images/ui/stamp.png"},
      {"stamp.png", "ja", "", "stamp.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(util::LocalizedPicture(c.picture, c.lang, c.fallback), c.want) << c.picture << " " << c.lang;
}
