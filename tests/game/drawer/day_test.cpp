// The day drawer over the shipped pictures and sounds, driven by the day
// state on small scripts: the room's quake and "black", the survivors'
// figures during a select, slides and flashes of the characters, the open
// view, the overlays, the delayed sounds behind the history window, and the
// loads that must fail. Positions are checked at 1920x1080 (two pixels a
// unit) and 1280x720 (4/3 of a pixel).
#include "game/drawer/day/day.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/headless/soft_screen.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/day.h"
#include "support/input.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace fs = std::filesystem;
using game::drawer::Day;
using game::drawer::DayInput;
using platform::InputSnapshot;
using testsupport::RecordingScreen;

namespace {

// The dialogue box, clear of every button and figure.
constexpr int kX = 960, kY = 900;
InputSnapshot at() { return testsupport::At(kX, kY); }
using testsupport::At;
InputSnapshot release() { return testsupport::Release(kX, kY); }
using testsupport::Release;
InputSnapshot wheel(double dy) { return testsupport::Wheel(dy, at()); }

// The asset tree: every shipped file linked, so a test can hide one file or
// write its own script.
testsupport::MountedDir* tree = nullptr;

// Moves a shipped file out of the tree while alive.
struct Hidden {
  std::string rel;
  explicit Hidden(std::string r) : rel(std::move(r)) { tree->Remove(rel); }
  ~Hidden() { tree->Link(fs::path(YORIE_SOURCE_DIR) / "assets/demo" / rel, rel); }
};

void useResolution(const char* res) {
  game::settings::Current.Resolution = game::settings::Current.WindowedResolution = res;
}

game::savedata::Data newData(const std::string& day = "1") { return testsupport::DayNewGame(day); }

// A state and its drawer, stepped together the way the day scene does.
struct DayRun {
  game::state::Day state;
  std::optional<Day> drawer;

  void Step(const InputSnapshot& in = at(), int n = 1) {
    for (int i = 0; i < n; ++i) {
      DayInput hover{state.GetHoveredSurvivor(in), state.GetHoveredItem(in)};
      auto st = state.Update(testsupport::FrameOf(in));
      ASSERT_TRUE(st) << st.error().Text();
      auto dst = drawer->Update(state, hover, testsupport::FrameOf(in));
      ASSERT_TRUE(dst) << dst.error().Text();
    }
  }
  // Past the date card: a click, then five updates of fade.
  void Start() {
    Step(release());
    Step(at(), 5);
    ASSERT_FALSE(state.IsIntro);
  }
  void ClickTo(const std::string& text) {
    for (int i = 0; i < 60; ++i) {
      const auto* say = state.Scripter.CurrentSay();
      if (say && say->Statement == text && !state.IsSuspended()) return;
      Step(release());
    }
    FAIL() << "never reached: " << text;
  }
  RecordingScreen Draw(int w, int h) const {
    RecordingScreen screen(w, h);
    drawer->Draw(screen);
    return screen;
  }
};

class DayDrawerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::audio::NewManualContext(platform::audio::kSampleRate);
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    tree = new testsupport::MountedDir();
    tree->ShippedFiles();
    ASSERT_TRUE(game::resource::Load("en"));
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
  }
  static void TearDownTestSuite() {
    game::resource::Reset();
    util::ResetUIText();
    delete tree;
    tree = nullptr;
  }
  void SetUp() override {
    useResolution("1920x1080");
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
  }

  // Loads `csv` as day 1 (or the shipped script when empty) and builds the drawer.
  static std::unique_ptr<DayRun> load(const std::string& csv, const std::string& day = "1") {
    if (!csv.empty()) tree->Text("scripts/prod/en/day" + day + ".csv", csv);
    auto run = std::make_unique<DayRun>();
    auto st = run->state.Load(newData(day));
    EXPECT_TRUE(st) << st.error().Text();
    if (!st) return nullptr;
    auto d = game::drawer::NewDay(run->state);
    EXPECT_TRUE(d) << d.error().Text();
    if (!d) return nullptr;
    run->drawer.emplace(std::move(*d));
    run->drawer->SeedJitter(1);
    return run;
  }
};

// Pictures told apart by their size.
bool sized(const RecordingScreen::ImageCall& c, int w, int h) { return c.src.w == w && c.src.h == h; }
std::vector<RecordingScreen::ImageCall> ofSize(const RecordingScreen& s, int w, int h) {
  std::vector<RecordingScreen::ImageCall> out;
  for (const auto& c : s.images)
    if (sized(c, w, h)) out.push_back(c);
  return out;
}
constexpr int kCharW = 400, kCharH = 360;  // character frames and speech lines
constexpr int kBGW = 960, kBGH = 540;      // the room, also the footer bars

struct Res {
  const char* name;
  int w, h;
  double s;
} kRes[] = {{"1920x1080", 1920, 1080, 2.0}, {"1280x720", 1280, 720, 4.0 / 3}};

}  // namespace

// ---- Loading ------------------------------------------------------------------------

TEST_F(DayDrawerTest, NewDayNeedsTheDaysOwnSwallowSound) {
  // Day 9 has a script but no gulp of its own.
  tree->Text("scripts/prod/en/day9.csv", "skit,1\nm,Hello.\n");
  game::state::Day s;
  ASSERT_TRUE(s.Load(newData("9")));
  auto d = game::drawer::NewDay(s);
  ASSERT_FALSE(d);
  EXPECT_NE(d.error().Text().find("swallow_9.ogg"), std::string::npos) << d.error().Text();
}

TEST_F(DayDrawerTest, DisplayLoadErrorsAreWrapped) {
  tree->Text("scripts/prod/en/day1.csv", "skit,1\nm,Hello.\n");
  game::state::Day s;
  ASSERT_TRUE(s.Load(newData()));
  struct Case {
    const char* file;
    const char* prefix;
  } cases[] = {
      {"images/room/display/error_normal.png", "failed to load normal error display: "},
      {"images/room/display/error_highlighted.png", "failed to load highlighted error display: "},
      {"images/room/display/playing/playing_0000.png", "failed to load playing display: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The playing folder loses all its frames.
    std::vector<std::unique_ptr<Hidden>> hidden;
    if (std::string(c.file).find("playing") != std::string::npos) {
      for (const auto& e : fs::directory_iterator(fs::path(YORIE_SOURCE_DIR) / "assets/demo/images/room/display/playing"))
        hidden.push_back(std::make_unique<Hidden>("images/room/display/playing/" + e.path().filename().string()));
    } else {
      hidden.push_back(std::make_unique<Hidden>(c.file));
    }
    auto d = game::drawer::NewDay(s);
    ASSERT_FALSE(d);
    EXPECT_TRUE(d.error().Text().starts_with(c.prefix)) << d.error().Text();
  }
  EXPECT_TRUE(game::drawer::NewDay(s));
}

// ---- The date card ------------------------------------------------------------------

TEST_F(DayDrawerTest, DateCardShowsTheDateAfterFourTicksUntilItFades) {
  for (const auto& r : kRes) {
    SCOPED_TRACE(r.name);
    useResolution(r.name);
    auto run = load("skit,1\nm,Hello.\n");
    ASSERT_TRUE(run);
    run->Step(at(), 4);
    ASSERT_TRUE(run->state.IsIntro);
    EXPECT_EQ(run->drawer->DateText(), "October 4, 2008");
    // Tick 4: the background alone, scaled to the screen.
    auto s = run->Draw(r.w, r.h);
    ASSERT_EQ(s.images.size(), 1u);
    EXPECT_DOUBLE_EQ(s.images[0].opts.geo.sx, r.s);
    run->Step();  // tick 5: the date, glyphs centred on the screen
    s = run->Draw(r.w, r.h);
    ASSERT_GT(s.images.size(), 10u);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (std::size_t i = 1; i < s.images.size(); ++i) {
      const auto& g = s.images[i].opts.geo;
      left = std::min(left, g.tx);
      right = std::max(right, g.tx + s.images[i].src.w * g.sx);
      top = std::min(top, g.ty);
      bottom = std::max(bottom, g.ty + s.images[i].src.h * g.sy);
    }
    EXPECT_NEAR((left + right) / 2, r.w / 2, 12);
    EXPECT_NEAR((top + bottom) / 2, r.h / 2, 12);
    // The click: the card fades with its background only, then the day starts.
    run->Step(release());
    EXPECT_EQ(run->Draw(r.w, r.h).images.size(), 1u);
    run->Step(at(), 5);
    EXPECT_FALSE(run->state.IsIntro);
    EXPECT_FALSE(run->drawer->HasIntroBG());
  }
}

// ---- The room -----------------------------------------------------------------------

TEST_F(DayDrawerTest, QuakeMovesTheRoomForItsTicks) {
  struct Case {
    const char* option;
    int size;
    int lastTick;  // the last tick that shakes; 1000 for as long as the background stays
  } cases[] = {{"heavy", 40, 7}, {"light", 20, 7}, {"long", 40, 1000}, {nullptr, 0, 0}};
  for (const auto& r : kRes) {
    useResolution(r.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.name) + " " + (c.option ? c.option : "no quake"));
      // The script loader takes no quake without an option: a plain background stands for "none".
      const std::string quake = c.option ? std::string("bg,room,quake,") + c.option : "bg,room";
      auto run = load("skit,1\nbg,room\nm,Before.\n" + quake + "\nm,Shaking.\nm,After.\n");
      ASSERT_TRUE(run);
      run->Start();
      run->ClickTo("Before.");
      run->Step(release());  // fully shown
      run->Step(release());  // the quake command runs in this update
      ASSERT_EQ(run->state.Stage.BG.Effect, c.option ? "quake" : "");
      ASSERT_EQ(run->state.Stage.BG.ScriptID, 2);  // "Before." was current when it ran
      for (int t = 1; t <= 12; ++t) {
        EXPECT_EQ(run->drawer->BGTick().t, t);
        const double want = t <= c.lastTick ? std::sin(t) * c.size * r.s : 0;
        EXPECT_NEAR(run->drawer->RoomDy(), want, 1e-9) << "t=" << t;
        auto s = run->Draw(r.w, r.h);
        auto bg = ofSize(s, kBGW, kBGH);
        ASSERT_FALSE(bg.empty());
        EXPECT_NEAR(bg[0].opts.geo.ty, want, 1e-9) << "t=" << t;
        run->Step();
      }
    }
  }
}

TEST_F(DayDrawerTest, BlackHidesTheRoomButNotTheCharacters) {
  auto run = load("skit,1\nbg,black\nshow,moko,normal\nmoko,In the dark.\n");
  ASSERT_TRUE(run);
  run->Start();
  auto s = run->Draw(1920, 1080);
  // No room, no item; Moko's sprite is drawn.
  for (const auto& c : s.images) {
    EXPECT_FALSE(c.src.w == 70 && c.src.h == 50) << "peanuts drawn";
    EXPECT_FALSE(c.src.w == 100 && c.src.h == 160) << "music player drawn";
  }
  auto chars = ofSize(s, kCharW, kCharH);
  ASSERT_FALSE(chars.empty());
  // One character stands at 280 units, its top at 40.
  EXPECT_DOUBLE_EQ(chars[0].opts.geo.ty, 80);
  EXPECT_NEAR(chars[0].opts.geo.tx, 560, 20);  // the blink may jolt it

  auto lit = load("skit,1\nbg,room\nshow,moko,normal\nmoko,In the light.\n");
  ASSERT_TRUE(lit);
  lit->Start();
  s = lit->Draw(1920, 1080);
  auto bg = ofSize(s, kBGW, kBGH);
  ASSERT_FALSE(bg.empty());
  EXPECT_DOUBLE_EQ(bg[0].opts.geo.sx, 2);
  auto peanuts = ofSize(s, 70, 50);
  ASSERT_EQ(peanuts.size(), 1u);
  EXPECT_DOUBLE_EQ(peanuts[0].opts.geo.tx, 500);
  EXPECT_DOUBLE_EQ(peanuts[0].opts.geo.ty, 620);
}

TEST_F(DayDrawerTest, SelectShowsTalkableFiguresWithBubbles) {
  const char* script =
      "skit,1\n"
      "bg,room\n"
      "hide,taki\n"
      "select\n"
      "m,Who?\n"
      "label,1,moko\n"
      "moko,Hi.\n"
      "label,1,taki\n"
      "taki,Hi.\n";
  for (const auto& r : kRes) {
    SCOPED_TRACE(r.name);
    useResolution(r.name);
    auto run = load(script);
    ASSERT_TRUE(run);
    run->Start();
    ASSERT_EQ(run->state.Scripter.SelectState, game::scripter::Pending::Select);
    auto s = run->Draw(r.w, r.h);
    // Rin is the player, Taki is hidden: Moko (talkable, with a bubble) and
    // Chio (no label, plain) only.
    auto moko = ofSize(s, 60, 76);
    auto chio = ofSize(s, 50, 82);
    auto taki = ofSize(s, 60, 100);
    auto bubbles = ofSize(s, 40, 32);
    ASSERT_EQ(moko.size(), 1u);
    ASSERT_EQ(chio.size(), 1u);
    EXPECT_TRUE(taki.empty());
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_NEAR(moko[0].opts.geo.tx, 330 * r.s, 1e-9);
    EXPECT_NEAR(moko[0].opts.geo.ty, 226 * r.s, 1e-9);
    EXPECT_NEAR(chio[0].opts.geo.tx, 780 * r.s, 1e-9);
    EXPECT_NEAR(bubbles[0].opts.geo.tx, (330 + 4) * r.s, 1e-9);
    EXPECT_NEAR(bubbles[0].opts.geo.ty, (226 - 36) * r.s, 1e-9);
    EXPECT_NE(moko[0].image, chio[0].image);
    // While the select waits the music player shows its plain error screen.
    auto display = ofSize(s, 100, 160);
    ASSERT_EQ(display.size(), 2u);  // the player and its screen
    EXPECT_NE(display[0].image, display[1].image);

    // Hovered, the talkable figure twitches by at most 8 pixels, now and then.
    const int mx = static_cast<int>(360 * r.s), my = static_cast<int>(264 * r.s);
    run->Step(At(mx, my));
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
      auto m = ofSize(run->Draw(r.w, r.h), 60, 76);
      ASSERT_EQ(m.size(), 1u);
      const double dx = m[0].opts.geo.tx - 330 * r.s;
      const double dy = m[0].opts.geo.ty - 226 * r.s;
      EXPECT_LE(std::abs(dx), 8);
      EXPECT_LE(std::abs(dy), 9);
      moved = moved || dx != 0 || dy != 0;
    }
    EXPECT_TRUE(moved);
  }
}

TEST_F(DayDrawerTest, PickMakesEveryItemGlowAndThePlayerAlarm) {
  auto run = load("skit,1\nbg,room\npick,moko,peanuts\nm,Give something.\nlabel,1,moko,peanuts\nmoko,Thanks.\n");
  ASSERT_TRUE(run);
  run->Start();
  run->Step(at(), 40);
  ASSERT_EQ(run->state.PickStatus(), game::state::PickStage::Choosing);
  auto during = run->Draw(1920, 1080);

  auto plain = load("skit,1\nbg,room\nm,Nothing to give.\n");
  ASSERT_TRUE(plain);
  plain->Start();
  auto before = plain->Draw(1920, 1080);
  // The same item in the same place, another picture; likewise the player's screen.
  for (auto [w, h] : {std::pair{70, 50}, std::pair{60, 60}, std::pair{110, 60}}) {
    auto a = ofSize(before, w, h), b = ofSize(during, w, h);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_DOUBLE_EQ(a[i].opts.geo.tx, b[i].opts.geo.tx);
      EXPECT_NE(a[i].image, b[i].image);
    }
  }
  auto screens = ofSize(during, 100, 160);
  ASSERT_EQ(screens.size(), 2u);
  // The highlighted error screen is neither the player's picture nor the plain error.
  auto select = load("skit,1\nbg,room\nselect\nm,Who?\nlabel,1,moko\nmoko,Hi.\n");
  ASSERT_TRUE(select);
  select->Start();
  auto plainError = ofSize(select->Draw(1920, 1080), 100, 160);
  ASSERT_EQ(plainError.size(), 2u);
  EXPECT_NE(screens[1].image, plainError[1].image);
}

// ---- Characters ---------------------------------------------------------------------

TEST_F(DayDrawerTest, SlideInArrivesFromBeyondTheEdgeInFiveUpdates) {
  struct Case {
    const char* way;
    const char* dir;
    int sign;   // where it comes from or goes to
    bool in;
  } cases[] = {{"in", "left", -1, true}, {"in", "right", 1, true}, {"out", "left", -1, false}, {"out", "right", 1, false}};
  for (const auto& r : kRes) {
    useResolution(r.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(r.name) + " " + c.way + " " + c.dir);
      auto run = load(std::string("skit,1\nbg,room\nshow,chio,smile\nm,Wait.\nslide,chio,") + c.way + "," + c.dir +
                      "\nchio,Here!\nm,Done.\n");
      ASSERT_TRUE(run);
      run->Start();
      run->ClickTo("Wait.");
      run->Step(release());
      run->Step(release());  // the slide runs
      ASSERT_EQ(run->state.Stage.Slide.Target, "chio");
      const double dist = r.w + 200;
      for (int t = 0; t <= 7; ++t) {
        const double off = t < 5 ? static_cast<double>(static_cast<int>(dist) * t / 5) : dist;
        const double want = c.in ? c.sign * (dist - off) : c.sign * off;
        EXPECT_DOUBLE_EQ(run->drawer->SlideOffsetX("chio"), want) << "t=" << t;
        EXPECT_EQ(run->drawer->SlideOffsetX("moko"), 0);
        auto chars = ofSize(run->Draw(r.w, r.h), kCharW, kCharH);
        ASSERT_FALSE(chars.empty());
        EXPECT_NEAR(chars[0].opts.geo.tx, 280 * r.s + want, 15 * r.s) << "t=" << t;
        run->Step();
      }
    }
  }
}

TEST_F(DayDrawerTest, FlashDrawsTheSpeechLineWithItsOffsets) {
  for (const auto& r : kRes) {
    SCOPED_TRACE(r.name);
    useResolution(r.name);
    for (bool flash : {true, false}) {
      SCOPED_TRACE(flash ? "flash" : "no flash");
      auto run = load(std::string("skit,1\nbg,room\nshow,taki,surprised\nm,Quiet.\n") + (flash ? "flash\n" : "") +
                      "taki,WHO MOVED MY TISSUE AND WHERE DID EVERYONE GO?\nm,After.\n");
      ASSERT_TRUE(run);
      run->Start();
      run->ClickTo("Quiet.");
      run->Step(release());
      run->Step(release());  // Taki's line starts
      std::vector<double> seen;
      for (int u = 0; u < 16; ++u) {
        auto chars = ofSize(run->Draw(r.w, r.h), kCharW, kCharH);
        // Sprite eyes (and mouth) first; a line is a further picture drawn last
        // with the flash offset added to the sprite's place.
        const auto* sprite = run->drawer->SpriteOf("taki", "surprised");
        ASSERT_NE(sprite, nullptr);
        const std::size_t parts = 1 + (sprite->CurrentFull ? 1 : 0) + (sprite->CurrentMouth ? 1 : 0);
        if (chars.size() > parts) seen.push_back((chars.back().opts.geo.tx - chars[0].opts.geo.tx) / r.s);
        run->Step();
      }
      if (!flash) {
        EXPECT_TRUE(seen.empty());
        continue;
      }
      std::vector<double> want;
      for (double dx : {0, -4, 4, 0})
        for (int k = 0; k < 3; ++k) want.push_back(dx);
      ASSERT_EQ(seen.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-9) << i;
    }
  }
}

TEST_F(DayDrawerTest, CharacterLooksFollowAppealAndHealth) {
  // Moko full at 50, Taki unhealthy at -1, Chio plain; three at once stand at 0.
  tree->Text("scripts/prod/en/day1.csv", "skit,1\nbg,room\nshow,moko,normal,taki,normal,chio,normal\nm,All here.\n");
  auto data = newData();
  (*data.Survivors)[1].Appeal = 50;
  (*data.Survivors)[3].Health = -1;
  DayRun run;
  ASSERT_TRUE(run.state.Load(data));
  auto d = game::drawer::NewDay(run.state);
  ASSERT_TRUE(d);
  run.drawer.emplace(std::move(*d));
  run.Start();
  const auto* moko = run.drawer->SpriteOf("moko", "normal");
  const auto* taki = run.drawer->SpriteOf("taki", "normal");
  const auto* chio = run.drawer->SpriteOf("chio", "normal");
  ASSERT_TRUE(moko && taki && chio);
  EXPECT_TRUE(moko->CurrentFull.has_value());
  EXPECT_FALSE(chio->CurrentFull.has_value());
  EXPECT_FALSE(taki->CurrentFull.has_value());
  EXPECT_TRUE(taki->HasUnhealthy());
  for (const auto& c : ofSize(run.Draw(1920, 1080), kCharW, kCharH)) EXPECT_NEAR(c.opts.geo.tx, 0, 20);
}

TEST_F(DayDrawerTest, CutInHidesTheCharacters) {
  for (const auto& r : kRes) {
    SCOPED_TRACE(r.name);
    useResolution(r.name);
    auto run = load("skit,1\nbg,room\nshow,moko,normal\nm,Look.\ncutin,peanut\nm,A peanut.\ncutin\nm,Gone.\n");
    ASSERT_TRUE(run);
    run->Start();
    run->ClickTo("A peanut.");
    ASSERT_TRUE(run->drawer->HasCutIn());
    auto s = run->Draw(r.w, r.h);
    EXPECT_TRUE(ofSize(s, kCharW, kCharH).empty());
    auto cut = ofSize(s, 260, 260);
    ASSERT_EQ(cut.size(), 1u);
    using game::layout::Pixel;
    EXPECT_DOUBLE_EQ(cut[0].opts.geo.tx, (r.w - Pixel(260).ToInt()) / 2);
    EXPECT_DOUBLE_EQ(cut[0].opts.geo.ty, (Pixel(370).ToInt() + Pixel(56).ToInt() - Pixel(260).ToInt()) / 2);
    EXPECT_DOUBLE_EQ(cut[0].opts.geo.sx, r.s);
    run->ClickTo("Gone.");
    EXPECT_FALSE(run->drawer->HasCutIn());
    EXPECT_FALSE(ofSize(run->Draw(r.w, r.h), kCharW, kCharH).empty());
  }
}

// ---- Interrupts, the shift and the open view ----------------------------------------

TEST_F(DayDrawerTest, FadeAndSwallowOverlays) {
  auto run = load("skit,1\nbg,room\nm,Before.\ninterrupt,fade\nm,After.\nfx,swallow\ninterrupt,swallow\nm,Gulp.\n");
  ASSERT_TRUE(run);
  run->Start();
  run->ClickTo("Before.");
  run->Step(release());
  run->Step(release());
  ASSERT_EQ(run->state.Stage.InterruptTick.name, "fade");
  auto alphaAt = [&] {
    auto s = run->Draw(1920, 1080);
    for (const auto& f : s.fills)
      if (f.w == 1920 && f.h == 1080) return static_cast<int>(std::lround(f.color.a * 255));
    return -1;
  };
  // Tick 1 of the fade: darkening over 60 ticks; then clearing; then nothing.
  std::vector<std::pair<int, int>> want = {{1, 255 * 1 / 60}, {59, 255 * 59 / 60}, {60, 255}, {119, 4}};  // 255 - 250.75, truncated
  int t = 1;
  for (auto [tick, alpha] : want) {
    run->Step(at(), tick - t);
    t = tick;
    ASSERT_EQ(run->state.Stage.InterruptTick.t, tick);
    EXPECT_EQ(alphaAt(), alpha) << "t=" << tick;
  }
  run->Step(at(), 1);
  EXPECT_EQ(alphaAt(), -1);
  run->ClickTo("After.");
  run->Step(release());
  run->Step(release());
  ASSERT_EQ(run->state.Stage.InterruptTick.name, "swallow");
  auto s = run->Draw(1920, 1080);
  ASSERT_FALSE(s.fills.empty());
  EXPECT_EQ(s.fills.back().color, platform::Color::Black());
}

TEST_F(DayDrawerTest, ShiftFrameStandsAboveTheTop) {
  for (const auto& r : kRes) {
    SCOPED_TRACE(r.name);
    useResolution(r.name);
    auto run = load("skit,1\nbg,room\nm,Before.\ninterrupt,shift\nm,After.\n");
    ASSERT_TRUE(run);
    run->Start();
    run->ClickTo("Before.");
    run->Step(release());
    run->Step(release());
    ASSERT_EQ(run->state.Stage.InterruptTick.name, "shift");
    auto frames = ofSize(run->Draw(r.w, r.h), 960, 642);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0].opts.geo.ty, -35 * r.s * r.s, 1e-9);
    EXPECT_EQ(frames[0].opts.geo.tx, 0);
    EXPECT_DOUBLE_EQ(frames[0].opts.geo.sx, r.s);
    // No room under it.
    EXPECT_TRUE(ofSize(run->Draw(r.w, r.h), 70, 50).empty());
  }
}

TEST_F(DayDrawerTest, OpenViewActionsAndHerSlide) {
  auto run = load(
      "skit,1\nbg,room\nm,Before.\nopen\ninterrupt,open_sliding_in\npose,smile,normal\n"
      "yorie,\"Good morning, my little drawer friends! Did you sleep well?\"\n"
      "pose,smile,pinch,moko\nyorie,Up you come.\npose,,black\nm,Dark.\n");
  ASSERT_TRUE(run);
  run->Start();
  run->ClickTo("Before.");
  run->Step(release());
  run->Step(release());
  ASSERT_TRUE(run->state.Stage.IsOpen);
  ASSERT_EQ(run->state.Stage.InterruptTick.name, "open_sliding_in");
  // The slide counts open-phase updates from the first one: -180 at 0, -90 at 60.
  EXPECT_EQ(run->drawer->YorieSlideEffect().Count(), 1);
  run->Step(at(), 59);
  EXPECT_EQ(run->drawer->YorieSlideEffect().currentPosition(), std::pair(0, -90));
  for (const auto& r : kRes) {
    useResolution(r.name);
    auto s = run->Draw(r.w, r.h);
    ASSERT_FALSE(s.images.empty());
    EXPECT_DOUBLE_EQ(s.images[0].opts.geo.sx, r.w / 320.0);
    EXPECT_DOUBLE_EQ(s.images[0].opts.geo.ty, -90);  // screen pixels at every size
  }
  useResolution("1920x1080");
  run->Step(at(), 190);  // the interrupt is over: her first line
  ASSERT_TRUE(run->state.Stage.InterruptTick.name.empty());
  auto has = [&](const std::string& a) {
    const auto& acts = run->drawer->OpenActions();
    return std::find(acts.begin(), acts.end(), a) != acts.end();
  };
  EXPECT_TRUE(has("default"));
  EXPECT_TRUE(has("exp-smile-vocal"));
  EXPECT_TRUE(has("pose-normal"));
  run->Step(at(), 200);  // the line is out: her mouth shuts
  EXPECT_TRUE(has("exp-smile-shut"));
  run->ClickTo("Up you come.");
  EXPECT_TRUE(has("pose-pinch-moko"));
  run->ClickTo("Dark.");
  run->Step(at(), 20);
  EXPECT_EQ(run->state.Stage.OpenPose, "black");
  // Nothing in the picture area; the footer may still be drawn.
  for (const auto& c : run->Draw(1920, 1080).images) EXPECT_NE(c.opts.geo.sx, 6.0);
}

// ---- History window and the delayed sounds ------------------------------------------

TEST_F(DayDrawerTest, HistoryFreezesTimersButNotTheDelayedSounds) {
  std::vector<std::string> events;
  platform::SetEventListener([&](const std::string& e) {
    if (e.starts_with("fx swallow") || e.starts_with("fx squeeze")) events.push_back(e);
  });
  for (const char* fx : {"squeeze", "swallow"}) {
    SCOPED_TRACE(fx);
    events.clear();
    auto run = load(std::string("skit,1\nbg,room\nm,Before.\nfx,") + fx + "\nm,Sound.\nm,After.\n");
    ASSERT_TRUE(run);
    run->Start();
    run->ClickTo("Before.");
    run->Step(release());
    run->Step(release());  // the effect starts: FXTick 0
    ASSERT_EQ(run->state.Stage.FXTick.name, fx);
    run->Step(wheel(1));  // the history opens
    ASSERT_TRUE(run->state.Dialogue.IsHistoryOpen);
    const int tick = run->drawer->Tick();
    const int bg = run->drawer->BGTick().t;
    while (run->state.Stage.FXTick.t < 24) run->Step();
    EXPECT_TRUE(events.empty());
    run->Step();
    ASSERT_EQ(run->state.Stage.FXTick.t, 25);
    EXPECT_EQ(events, std::vector<std::string>{std::string("fx ") + (std::string(fx) == "swallow" ? "swallow/swallow_1" : "squeeze")});
    run->Step(at(), 10);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(run->drawer->Tick(), tick);
    EXPECT_EQ(run->drawer->BGTick().t, bg);
  }
}

// ---- Screenshots --------------------------------------------------------------------

// Renders a few moments of the shipped day 1 into real pixels; with
// YORIE_DAY_SHOTS set to a folder the pictures are saved there to look at.
TEST_F(DayDrawerTest, ShippedDayRendersRealPixels) {
  const char* out = std::getenv("YORIE_DAY_SHOTS");
  for (const auto& r : kRes) {
    SCOPED_TRACE(r.name);
    useResolution(r.name);
    fs::path shipped = fs::path(YORIE_SOURCE_DIR) / "assets/demo/scripts/prod/en/day1.csv";
    std::ifstream in(shipped);
    std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto run = load(csv);
    ASSERT_TRUE(run);
    platform::headless::SoftScreen screen(r.w, r.h);
    auto shot = [&](const std::string& name) {
      screen.Clear(platform::Color::Black());
      run->drawer->Draw(screen);
      if (out) (void)screen.SavePNG(std::string(out) + "/daydraw-" + r.name + "-" + name + ".png");
    };
    run->Step(at(), 10);
    shot("date");
    run->Start();
    run->ClickTo("Morning, Rin. Thank goodness you made it back inside. You nearly gave me a heart attack.");
    run->Step(at(), 120);
    shot("dialogue");
    // The room is drawn: the background's pixels are not black in its middle.
    EXPECT_NE(screen.ReadPixel(r.w / 2, r.h / 3) & 0xffffff00u, 0u);
    for (int i = 0; i < 60 && run->state.Scripter.SelectState != game::scripter::Pending::Select; ++i) run->Step(release());
    run->Step(at(), 60);
    shot("select");
    for (int i = 0; i < 400 && !run->state.Stage.IsOpen; ++i) {
      if (run->state.Scripter.SelectState == game::scripter::Pending::Select) {
        for (const char* id : {"moko", "chio"})
          if (run->state.Scripter.IsTalkable(id)) {
            const auto& p = game::resource::GetFace(id).Position;
            run->Step(Release(p));
            break;
          }
        continue;
      }
      if (run->state.PickStatus() == game::state::PickStage::Choosing) {
        shot("pick");
        const auto& p = game::resource::GetItem("peanuts").Position;
        const auto [px, py] = testsupport::OnScreen(p.Left + 10, p.Top + 10);
        run->Step(At(px, py), 2);
        run->Step(testsupport::Press(px, py));
        const auto& m = game::resource::GetFace("moko").Position;
        const auto [mx, my] = testsupport::OnScreen(m.Left + 10, m.Top + 10);
        run->Step(testsupport::Held(mx, my), 3);
        shot("drag");
        run->Step(Release(mx, my));
        continue;
      }
      if (run->state.PickStatus() == game::state::PickStage::Confirming) {
        shot("confirm");
        run->Step(testsupport::Press(game::layout::ConfirmOptions().at("yes")));
        continue;
      }
      run->Step(release());
      run->Step();
    }
    ASSERT_TRUE(run->state.Stage.IsOpen);
    run->Step(at(), 300);
    shot("open");
  }
}
