/*
 * Tests the cursor, which shows one of three looks (normal, mousedown, mouseup) from frame folders
 * under images/ui/cursor. The cursor picks its look from the click state and advances only the
 * shown animation. It reports and retries failed loads without keeping half a set. It draws scaled
 * and centred on the pointer. MountedDir supplies 16 x 16 solid frames, and Drawn renders the
 * cursor alone on the headless backend over black so that any nonzero red pixel is cursor. The
 * last test runs the cursor through the scene manager and a green Backdrop scene.
 */
#include "game/scene/cursor.h"

#include <gtest/gtest.h>

#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"

namespace {

using testsupport::MountedDir;

// 16 x 16 frames: normal reds 100-109, pressed 150-151, released 200-203.
void cursorFrames(const MountedDir& m, bool withUp = true) {
  m.Frames("images/ui/cursor/normal", "normal", 10, 100, 16, 16);
  m.Frames("images/ui/cursor/mousedown", "mousedown", 2, 150, 16, 16);
  // withUp=false leaves the mouseup look missing, which the load-failure test relies on.
  if (withUp) m.Frames("images/ui/cursor/mouseup", "mouseup", 4, 200, 16, 16);
}

using testsupport::At;
using testsupport::Held;
using testsupport::Press;
using testsupport::Release;

TEST(CursorTest, ClickSequence) {
  MountedDir m;
  cursorFrames(m);
  game::scene::Cursor c;
  std::vector<platform::InputSnapshot> inputs = {
      At(0, 0), Press(0, 0), Held(0, 0, 2), Held(0, 0, 3),
      Release(0, 0)};
  // Eight trailing plain updates cover the whole released look and its return to normal.
  for (int i = 0; i < 8; ++i) inputs.push_back(At(0, 0));
  std::vector<std::string> looks;
  for (const auto& in : inputs) {
    ASSERT_TRUE(c.Update(in));
    looks.push_back(c.Look());
  }
  // Pressed while held; released for 7 updates; normal on the 8th.
  std::vector<std::string> want = {"", "down", "down", "down", "up", "up", "up", "up", "up", "up", "up", "", ""};
  EXPECT_EQ(looks, want);
}

TEST(CursorTest, OnlyTheShownLookAdvances) {
  platform::InputSnapshot in;
  MountedDir m;
  cursorFrames(m);
  game::scene::Cursor c;
  in = At(0, 0);
  std::vector<int> normal;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(c.Update(in));
    normal.push_back(c.Current()->CurrentID());
  }
  EXPECT_EQ(normal, (std::vector<int>{0, 1, 1, 2, 2}));  // two updates a frame
  in = Press(0, 0);
  ASSERT_TRUE(c.Update(in));
  // A press switches to the mousedown look at its own frame 0. The normal look's position does not
  // carry over.
  EXPECT_EQ(c.Current()->CurrentID(), 0);
  in = Held(0, 0, 2);
  ASSERT_TRUE(c.Update(in));
  EXPECT_EQ(c.Current()->CurrentID(), 1);
  in = {};
}

TEST(CursorTest, FailedLoadIsRetried) {
  platform::InputSnapshot in;
  MountedDir m;
  game::scene::Cursor c;
  in = At(5, 5);
  auto st = c.Update(in);
  // Nothing is mounted yet, so the first look, normal, fails.
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "failed to load normal cursor: directory or file not found: images/ui/cursor/normal");

  cursorFrames(m, /*withUp=*/false);
  // Normal and mousedown now load, so the error names mouseup, the last look tried.
  st = c.Update(in);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(),
            "failed to load mouseup cursor: directory or file not found: images/ui/cursor/mouseup");
  EXPECT_FALSE(c.Loaded());  // nothing half-loaded

  m.Frames("images/ui/cursor/mouseup", "mouseup", 4, 200, 16, 16);
  // The same cursor succeeds once the missing folder exists, so an earlier failure does not block
  // later Updates.
  EXPECT_TRUE(c.Update(in));
  EXPECT_TRUE(c.Loaded());
  in = {};
}

// Draws the cursor alone on the headless backend at a resolution.
struct Drawn {
  // The resolution goes into both the global settings and the window size, because the cursor's
  // scale follows them.
  Drawn(game::scene::Cursor& c, const std::string& resolution) {
    game::settings::Current.Resolution = resolution;
    platform::SetWindowSize(game::settings::Width(resolution), game::settings::Height(resolution));
    screen = &backend.CurrentScreen();
    screen->Clear(platform::Color::Black());
    c.Draw(*screen);
  }
  int red(int x, int y) { return platform::R(screen->ReadPixel(x, y)); }
  platform::headless::Backend backend;
  platform::Screen* screen;
};

TEST(CursorTest, DrawScaleAndCentre) {
  platform::InputSnapshot in;
  MountedDir m;
  cursorFrames(m);
  game::scene::Cursor c;
  in = At(100, 200);
  ASSERT_TRUE(c.Update(in));
  // DEBUG is unset so the cursor cannot be hidden during these draws.
  testsupport::ScopedEnv debug("DEBUG", nullptr);

  struct Case {
    const char* resolution;
    int size;
  };
  // The cursor is 16 pixels at 1280x720 and 32 at 1920x1080. It stays 32 at 2560x1440.
  for (auto cs : {Case{"1280x720", 16}, Case{"1920x1080", 32}, Case{"2560x1440", 32}}) {
    Drawn d(c, cs.resolution);
    // At 1920x1080 the size is 32, so x0 = 84 and y0 = 184. Cursor pixels run from 84 to 115, and
    // 83 and 116 must stay black.
    int x0 = 100 - cs.size / 2, y0 = 200 - cs.size / 2;
    EXPECT_EQ(d.red(x0, y0), 90) << cs.resolution;  // red 100 at alpha 0.9 over black
    EXPECT_EQ(d.red(x0 + cs.size - 1, y0 + cs.size - 1), 90) << cs.resolution;
    EXPECT_EQ(d.red(x0 - 1, y0), 0) << cs.resolution;
    EXPECT_EQ(d.red(x0, y0 - 1), 0) << cs.resolution;
    EXPECT_EQ(d.red(x0 + cs.size, y0), 0) << cs.resolution;
    EXPECT_EQ(d.red(x0, y0 + cs.size), 0) << cs.resolution;
  }
  // Settings are global, so the resolution is put back for later tests.
  game::settings::Current.Resolution = "1920x1080";
  in = {};
}

TEST(CursorTest, HiddenOnlyInDebugMode) {
  platform::InputSnapshot in;
  MountedDir m;
  cursorFrames(m);
  game::scene::Cursor notLoaded;
  {
    Drawn d(notLoaded, "1920x1080");
    EXPECT_EQ(d.red(8, 8), 0);  // draws nothing before its frames are loaded
  }
  game::scene::Cursor c;
  in = At(50, 50);
  ASSERT_TRUE(c.Update(in));
  struct Case {
    const char* debug;
    const char* hide;
    bool drawn;
  };
  // Only DEBUG=1 together with HIDE_CURSOR=1 hides the cursor. An unset variable or HIDE_CURSOR=0
  // keeps it drawn.
  for (auto cs : {Case{"1", "1", false}, Case{nullptr, "1", true}, Case{"1", nullptr, true}, Case{"1", "0", true}}) {
    testsupport::ScopedEnv debug("DEBUG", cs.debug);
    testsupport::ScopedEnv hide("HIDE_CURSOR", cs.hide);
    Drawn d(c, "1920x1080");
    EXPECT_EQ(d.red(50, 50) != 0, cs.drawn) << (cs.debug ? cs.debug : "-") << " " << (cs.hide ? cs.hide : "-");
  }
  in = {};
}

}  // namespace

namespace {

// Fills the whole screen green, so a cursor drawn over it shows as a red-green blend.
struct Backdrop : game::scene::Scene {
  util::Status Update(game::scene::Game&, const game::frame::Frame&) override { return {}; }
  void Draw(platform::Screen& s) override { s.FillRect(0, 0, s.Width(), s.Height(), platform::Color::RGBA8(0, 255, 0, 255)); }
};

// The scene manager updates the cursor before the scene and draws it over
// the scene; missing cursor art does not stop the game.
TEST(CursorTest, DrawnOverTheSceneByTheSceneManager) {
  platform::InputSnapshot in;
  MountedDir dir;
  // Every scene name and ID builds a Backdrop, so no real scene assets are needed.
  game::scene::SetSceneFactoryForTest(
      [](const std::string&, const std::string&) { return std::make_unique<Backdrop>(); });
  game::settings::Current = game::settings::getDefaultSettings();
  game::settings::Current.Resolution = "1920x1080";
  testsupport::ScopedEnv debug("DEBUG", nullptr);
  dir.MinimalDemo(game::settings::Current.Lang);
  const auto root = dir.Path();
  platform::headless::Backend backend;
  game::scene::Game game;
  platform::RawInput raw;
  raw.cursorX = 300;
  raw.cursorY = 200;
  ASSERT_TRUE(backend.Update(game, raw));  // no cursor art yet
  backend.Draw(game);
  // Pure green at the pointer shows no cursor was drawn.
  EXPECT_EQ(platform::G(backend.CurrentScreen().ReadPixel(300, 200)), 255);

  for (int i = 0; i < 10; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "normal_%04d.png", i);
    testsupport::WriteSolidPNG(root / "images/ui/cursor/normal" / name, 16, 16, 255, 0, 0);
  }
  testsupport::WriteSolidPNG(root / "images/ui/cursor/mousedown/d_0000.png", 16, 16, 255, 0, 0);
  testsupport::WriteSolidPNG(root / "images/ui/cursor/mouseup/u_0000.png", 16, 16, 255, 0, 0);
  // The cursor retries its load on this update and now finds the frames.
  ASSERT_TRUE(backend.Update(game, raw));
  backend.Draw(game);
  auto& screen = backend.CurrentScreen();
  EXPECT_EQ(platform::R(screen.ReadPixel(300, 200)), 230);  // 0.9 red over green
  // Green keeps about a tenth of 255.
  EXPECT_EQ(platform::G(screen.ReadPixel(300, 200)), 25);
  // At 1920x1080 the 32-pixel cursor centred on x = 300 spans 284 to 315, so x = 320 is plain
  // backdrop.
  EXPECT_EQ(platform::G(screen.ReadPixel(320, 200)), 255);

  // The factory is cleared so other tests build real scenes.
  game::scene::SetSceneFactoryForTest(nullptr);
  in = {};
}

}  // namespace
