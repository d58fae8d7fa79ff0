// The story drawer's positions, names and fades, on recorded draw calls.
#include "game/drawer/basic/basic.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/png_writer.h"
#include "support/recording_screen.h"
#include "support/input.h"
#include "support/support.h"

namespace fs = std::filesystem;
using testsupport::RecordingScreen;

namespace {

class BasicDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.MinimalDemo("en");
    dir_.Text("scripts/prod/en/speakers.csv",
              "id,name,red,green,blue\nm,,255,255,255\nrin,Rin,200,80,80\nmoko,Moko,80,200,80\nyorie,Yorie,250,180,60\n");
    dir_.Text("scripts/prod/en/ui.csv", "day,unknown_name,???\n");
    dir_.StoryDrawerAssets();
    // Settings are set again in every test because DialoguePositionsPerResolution changes the
    // resolution.
    game::settings::Current = {false, "en", 0, 0, "1920x1080", "1920x1080"};
    game::resource::Reset();
    ASSERT_TRUE(game::resource::Load("en"));
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
  }
  void TearDown() override {
    game::resource::Reset();
    util::ResetUIText();
  }

  // A state whose script is loaded and run to its first continuous command,
  // then `updates` more updates.
  game::state::Basic state(const std::string& csv, int updates, std::vector<std::string> known = {"rin"}) {
    dir_.Text("scripts/prod/en/basic/t.csv", csv);  // also forgets files read before
    game::state::Basic s;
    s.ID = "t";
    game::savedata::Data data;
    data.KnownCharacters = known;
    EXPECT_TRUE(s.Load(data));
    for (int i = 0; i < updates; ++i) EXPECT_TRUE(s.Update(testsupport::FrameOf({})));
    return s;
  }
  // A new drawer per call, updated once, so what is drawn depends only on this state and not on
  // earlier updates.
  RecordingScreen draw(const game::state::Basic& s, int w, int h) {
    auto d = game::drawer::NewBasic();
    EXPECT_TRUE(d) << (d ? "" : d.error().Text());
    EXPECT_TRUE(d->Update(s));
    RecordingScreen screen(w, h);
    d->Draw(screen);
    return screen;
  }

  testsupport::MountedDir dir_;
};

}  // namespace

// Drawer positions scale with width/1920 and are rounded to whole pixels: the name's 296 becomes
// 197.33 → 197 at 1280 and 394.67 → 395 at 2560, and width 1008 becomes 672 and 1344. The
// indicator is not rounded (1594×2/3 = 1062.67).
TEST_F(BasicDrawerTest, DialoguePositionsPerResolution) {
  struct Case {
    const char* res;
    int w, h, mainWidth, textX, nameX, y;
    double indicatorX, indicatorY;
  };
  for (Case c : {Case{"1920x1080", 1920, 1080, 1008, 456, 296, 810, 1594, 1000},
                 Case{"1280x720", 1280, 720, 672, 304, 197, 540, 1062.67, 666.67},
                 Case{"2560x1440", 2560, 1440, 1344, 608, 395, 1080, 2125.33, 1333.33}}) {
    game::settings::Current.Resolution = c.res;
    EXPECT_EQ(game::drawer::Basic::DialogueMainWidth(), c.mainWidth) << c.res;
    EXPECT_EQ(game::drawer::Basic::DialogueLeftX(), c.textX) << c.res;
    EXPECT_EQ(game::drawer::Basic::NameX(), c.nameX) << c.res;
    // Five updates show "Hi" in full, and the indicator is only drawn once that has happened.
    auto s = state("rin,Hi\n", 5);
    ASSERT_TRUE(s.ShouldMessageFullyShown);
    auto screen = draw(s, c.w, c.h);
    // Name glyphs "Rin", text glyphs "Hi", then the indicator.
    ASSERT_EQ(screen.images.size(), 6u) << c.res;
    // Index 0 is the first name glyph, index 3 the first message glyph and index 5 the indicator.
    EXPECT_NEAR(screen.images[0].opts.geo.tx, c.nameX, 0.01) << c.res;
    EXPECT_NEAR(screen.images[0].opts.geo.ty, c.y, 0.01) << c.res;
    EXPECT_NEAR(screen.images[3].opts.geo.tx, c.textX, 0.01) << c.res;
    EXPECT_NEAR(screen.images[3].opts.geo.ty, c.y, 0.01) << c.res;
    EXPECT_NEAR(screen.images[5].opts.geo.tx, c.indicatorX, 0.01) << c.res;
    EXPECT_NEAR(screen.images[5].opts.geo.ty, c.indicatorY, 0.01) << c.res;
  }
}

// A known speaker's name is drawn in their colour. Moko is not in the known list, so her name is
// three glyphs in her own colour. m has an empty name, so nothing is drawn for it. The message
// stays white in every case.
TEST_F(BasicDrawerTest, NamesByKnownCharactersAndNarration) {
  struct Case {
    const char* csv;
    std::size_t nameGlyphs;  // 0: no name drawn
    platform::Color color;
  };
  const auto rin = platform::Color::RGBA8(200, 80, 80, 255);
  const auto moko = platform::Color::RGBA8(80, 200, 80, 255);
  for (Case c : {Case{"rin,x\n", 3, rin}, Case{"moko,x\n", 3, moko} /* "???" in Moko's colour */,
                 Case{"m,x\n", 0, {}}}) {
    auto screen = draw(state(c.csv, 3), 1920, 1080);
    std::size_t textGlyphs = 1, indicator = 1;
    ASSERT_EQ(screen.images.size(), c.nameGlyphs + textGlyphs + indicator) << c.csv;
    if (c.nameGlyphs) {
      EXPECT_EQ(screen.images[0].opts.color, c.color) << c.csv;
    }
    EXPECT_EQ(screen.images[c.nameGlyphs].opts.color, platform::Color::White()) << c.csv;
  }
}

TEST_F(BasicDrawerTest, CaptionLinesAreCentredAndWaitsShowNothing) {
  // A center command centres each line on x=960 by its glyph count: "ab" starts 18 pixels left of
  // centre, "c" starts 9 left, and the second line is lower than 810.
  auto caption = draw(state("center,\"ab\nc\"\n", 1), 1920, 1080);
  ASSERT_EQ(caption.images.size(), 4u);  // "ab", "c", indicator
  EXPECT_NEAR(caption.images[0].opts.geo.tx, 960 - 6 * 3, 0.01);  // two half-width glyphs at scale 3
  EXPECT_NEAR(caption.images[0].opts.geo.ty, 810, 0.01);
  EXPECT_NEAR(caption.images[2].opts.geo.tx, 960 - 3 * 3, 0.01);
  EXPECT_GT(caption.images[2].opts.geo.ty, 810);
  // While a wait runs, nothing is drawn at all: no glyphs, no indicator and no fill.
  auto wait = draw(state("wait,1\nrin,x\n", 1), 1920, 1080);
  EXPECT_TRUE(wait.images.empty());
  EXPECT_TRUE(wait.fills.empty());
}

// The overlay alpha fits 255×(30−t)/30 while fading in and 255×t/30 while fading out, cut down to
// a whole number: t=15 gives 127.5 → 127, and t=29 gives 8.5 → 8 in and 246.5 → 246 out. At t=30,
// or with no phase, no fill is drawn.
TEST_F(BasicDrawerTest, FadesFollowTheFadeTick) {
  auto s = state("center,x\ngoto,day,1\n", 0);
  using P = util::FadePhase;
  struct Case {
    P phase;
    const char* name;
    int t;
    int alpha;  // -1: nothing drawn
  };
  for (Case c : {Case{P::In, "in", 0, 255}, Case{P::In, "in", 15, 127}, Case{P::In, "in", 29, 8},
                 Case{P::In, "in", 30, -1}, Case{P::Out, "out", 0, 0}, Case{P::Out, "out", 1, 8},
                 Case{P::Out, "out", 29, 246}, Case{P::Out, "out", 30, -1}, Case{P::None, "none", 5, -1}}) {
    // Only the fade tick changes between cases; draw() builds a new drawer each time, so no case
    // carries over into the next.
    s.FadeTick.Change(c.phase);
    s.FadeTick.t = c.t;
    auto screen = draw(s, 1920, 1080);
    if (c.alpha < 0) {
      EXPECT_TRUE(screen.fills.empty()) << c.name << c.t;
      continue;
    }
    ASSERT_EQ(screen.fills.size(), 1u) << c.name << c.t;
    EXPECT_EQ(screen.fills[0].w, 1920);
    EXPECT_EQ(screen.fills[0].h, 1080);
    EXPECT_NEAR(screen.fills[0].color.a * 255, c.alpha, 0.01) << c.name << c.t;
  }
}

// Blips follow the drawer's own update count, not the state: Yorie blips every fourth count from 1
// (1, 5, 9), survivors every second count (1, 3, 5, 7, 9).
TEST_F(BasicDrawerTest, VoiceBlipsFollowTheDrawersOwnCount) {
  platform::InputSnapshot in;
  std::vector<std::string> events;
  // The list is cleared after each state update, so only events raised by the drawer's update are
  // matched.
  platform::SetEventListener([&](const std::string& e) { events.push_back(e); });
  struct Case {
    const char* csv;
    std::string fx;
    std::vector<int> blipsOn;  // drawer counts with a blip
  };
  for (const Case& c : {Case{"yorie,abcdefghijklmnopqrstuvwxyz\n", "fx yorie_voice", {1, 5, 9}},
                        Case{"rin,abcdefghijklmnopqrstuvwxyz\n", "fx survivor_voice", {1, 3, 5, 7, 9}},
                        Case{"rin,ab\n", "fx survivor_voice", {1}}}) {
    dir_.Text("scripts/prod/en/basic/t.csv", c.csv);
    game::state::Basic s;
    s.ID = "t";
    ASSERT_TRUE(s.Load({}));
    auto d = game::drawer::NewBasic();
    ASSERT_TRUE(d);
    std::vector<int> blips;
    for (int count = 1; count <= 10; ++count) {
      ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
      events.clear();
      ASSERT_TRUE(d->Update(s));
      for (auto& e : events)
        if (e == c.fx) blips.push_back(count);
    }
    EXPECT_EQ(blips, c.blipsOn) << c.csv;  // "ab" is complete on count 3: silent from then on
  }
  // The listener holds a reference to this test's vector, so it is removed before that vector goes
  // away.
  platform::SetEventListener(nullptr);
}

// A cake that cannot be loaded is reported once and not tried again; the
// rest of the scene is drawn. The drawer keeps what it draws: the state may
// be gone by then.
TEST_F(BasicDrawerTest, MissingCakeIsLoggedOnceAndTheLineStillShows) {
  platform::InputSnapshot in;
  testsupport::LogCapture log;
  auto d = game::drawer::NewBasic();
  ASSERT_TRUE(d);
  {
    auto s = state("cake,nowhere\nrin,Hi\n", 0);
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
      ASSERT_TRUE(d->Update(s));
    }
  }
  // Five updates with the cake missing still leave exactly one log line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("failed to load cake nowhere: ")) << log.Lines()[0];
  RecordingScreen screen(1920, 1080);
  d->Draw(screen);
  EXPECT_EQ(screen.images.size(), 6u);  // "Rin", "Hi", the indicator: no picture
}
