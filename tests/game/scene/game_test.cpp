/*
 * Runs the top-level Game against a scene factory that hands out recording scenes, so each test
 * can see which scenes were updated, drawn or saved, and in what order. The fixture's factory
 * builds a Recorder named "name:id" for every scene name except "missing", which yields null, and
 * a test can attach a per-name hook that runs inside that scene's update. The tests cover the
 * first update going to launch, how the resolution and window size follow the settings and monitor
 * width, faults and exceptions ending in exit status 1, and plain errors coming back as a status.
 * They also cover the save handoff between scenes, the draw order, and the rule that a replaced
 * scene stays alive through its own update.
 */
#include "game/scene/game.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "platform/app.h"
#include "platform/input.h"
#include "lib/fs.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/support.h"

namespace scene = game::scene;
namespace settings = game::settings;

namespace {

// A scene that records what happens to it.
struct Recorder : scene::Scene, scene::Savable {
  // Points at the fixture's events vector; every Recorder appends "update", "draw" or "save" plus
  // its name, so a test can compare the whole sequence at once.
  std::vector<std::string>* log;
  std::string name;
  std::function<util::Status(scene::Game&)> onUpdate;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  util::Status Update(scene::Game& g, const game::frame::Frame&) override {
    log->push_back("update " + name);
    // With no hook the update succeeds; a hook's Status, failures included, becomes the scene's
    // result.
    return onUpdate ? onUpdate(g) : util::Status{};
  }
  void Draw(platform::Screen&) override { log->push_back("draw " + name); }
  void Save(game::savedata::Data& d) override {
    log->push_back("save " + name);
    // Writing Chapter lets a test tell whose Save ran, e.g. "saved by day:1".
    d.Chapter = "saved by " + name;
  }
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The null for "missing" is what the fault test turns into "no such scene: missing 7"; launch
    // with an empty id logs as "launch:".
    scene::SetSceneFactoryForTest([this](const std::string& name, const std::string& id) -> std::unique_ptr<scene::Scene> {
      if (name == "missing") return nullptr;
      auto r = std::make_unique<Recorder>(&events, name + ":" + id);
      // Hooks are read when a scene is made, so they must be set before the Game's first update
      // builds launch.
      if (auto it = hooks.find(name); it != hooks.end()) r->onUpdate = it->second;
      return r;
    });
    settings::Current = settings::getDefaultSettings();
    platform::Window().monitorWidth = 1920;
    dir.MinimalDemo(settings::Current.Lang);
  }
  // The factory lambda captures this, so it must not outlive the fixture.
  void TearDown() override { scene::SetSceneFactoryForTest(nullptr); }

  std::vector<std::string> events;
  std::map<std::string, std::function<util::Status(scene::Game&)>> hooks;
  testsupport::MountedDir dir;  // also the working folder
};

}  // namespace

TEST_F(GameTest, FirstUpdateGoesToLaunchAndLogsTheChange) {
  platform::InputSnapshot in;
  testsupport::LogCapture log;
  scene::Game g;
  ASSERT_TRUE(g.Update(in));
  ASSERT_TRUE(g.SceneManager);
  EXPECT_EQ(g.SceneManager->CurrentName(), "launch");
  EXPECT_TRUE(log.Contains("scene changed: launch "));
  EXPECT_EQ(events, (std::vector<std::string>{"update launch:"}));
}

TEST_F(GameTest, ResolutionFollowsMonitorInFullScreenAndWindowSizeLagsOneUpdate) {
  platform::InputSnapshot in;
  struct Case {
    const char* name;
    bool fullscreen;
    int monitor;
    const char* before;
    const char* windowed;
    const char* after;
  };
  // In full screen a monitor width of 1280, 1920 or 2560 picks the matching resolution, and 1366
  // leaves the old value, even an empty one. In a window, WindowedResolution is copied.
  const std::vector<Case> cases = {
      {"monitor 1280", true, 1280, "", "", "1280x720"},
      {"monitor 1920", true, 1920, "1280x720", "", "1920x1080"},
      {"monitor 2560", true, 2560, "", "1280x720", "2560x1440"},
      {"monitor 1366 keeps", true, 1366, "1280x720", "", "1280x720"},
      {"monitor 1366 keeps empty", true, 1366, "", "", ""},
      {"window takes windowed", false, 2560, "2560x1440", "1280x720", "1280x720"},
  };
  for (const auto& c : cases) {
    // A fresh Game per case, so each case's first update derives the resolution again.
    scene::Game g;
    settings::Current.Fullscreen = c.fullscreen;
    settings::Current.Resolution = c.before;
    settings::Current.WindowedResolution = c.windowed;
    platform::Window().monitorWidth = c.monitor;
    ASSERT_TRUE(g.Update(in)) << c.name;
    EXPECT_EQ(settings::Current.Resolution, c.after) << c.name;
    // The window size was set before the re-derivation: it shows the old value.
    EXPECT_EQ(platform::Window().width, settings::Width(c.before)) << c.name;
    EXPECT_EQ(platform::Window().fullscreen, c.fullscreen) << c.name;
    // The second update applies the derived size, e.g. "monitor 1920" shows width 1280 after the
    // first update and 1920 after this one.
    ASSERT_TRUE(g.Update(in)) << c.name;
    EXPECT_EQ(platform::Window().width, settings::Width(c.after)) << c.name;
    EXPECT_EQ(platform::Window().height, settings::Height(c.after)) << c.name;
    // The arguments don't matter: the layout size is the resolution, not 123x456.
    auto [lw, lh] = g.Layout(123, 456);
    EXPECT_EQ(lw, settings::Width(c.after)) << c.name;
    EXPECT_EQ(lh, settings::Height(c.after)) << c.name;
  }
}

TEST_F(GameTest, FaultInUpdateLogsPanicAndExitsWithStatusOne) {
  platform::InputSnapshot in;
  // Going to "missing" makes the factory return null, which the manager treats as a fault rather
  // than an error status.
  hooks["launch"] = [](scene::Game& g) -> util::Status {
    g.SceneManager->GoTo("missing", "7");
    return {};
  };
  testsupport::LogCapture log;
  testsupport::ExitTrap trap;
  scene::Game g;
  try {
    (void)g.Update(in);
    FAIL() << "expected exit";
  } catch (const testsupport::ExitCalled& e) {
    EXPECT_EQ(e.status, 1);
  }
  ASSERT_GE(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[1], "panic: no such scene: missing 7");
  EXPECT_EQ(log.Lines().back(), "panic and game exited");
  // Every line between the panic and the final line must carry the "======> " prefix.
  for (std::size_t i = 2; i + 1 < log.Lines().size(); ++i) EXPECT_TRUE(log.Lines()[i].starts_with("======> "));
}

TEST_F(GameTest, AnyExceptionFromAnUpdateIsAFault) {
  platform::InputSnapshot in;
  hooks["launch"] = [](scene::Game&) -> util::Status {
    // at(3) on an empty vector throws std::out_of_range, which must end the same way as a fault.
    std::vector<int> v;
    (void)v.at(3);
    return {};
  };
  testsupport::LogCapture log;
  testsupport::ExitTrap trap;
  scene::Game g;
  EXPECT_THROW((void)g.Update(in), testsupport::ExitCalled);
  ASSERT_FALSE(log.Lines().empty());
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Lines()[1].starts_with("panic: ")) << log.Lines()[1];
  EXPECT_EQ(log.Lines().back(), "panic and game exited");
}

TEST_F(GameTest, SceneErrorIsReturned) {
  platform::InputSnapshot in;
  // A failed Status is an ordinary error: Update returns it with its text, and nothing exits.
  hooks["launch"] = [](scene::Game&) -> util::Status { return util::Fail("boom"); };
  scene::Game g;
  auto st = g.Update(in);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "boom");
}

TEST_F(GameTest, GoToTheSameNameGivesAFreshScene) {
  platform::InputSnapshot in;
  scene::Game g;
  ASSERT_TRUE(g.Update(in));
  auto* first = g.SceneManager->Current();
  // The same name and id still go through the factory, so the old scene is replaced.
  g.SceneManager->GoTo("launch", "");
  EXPECT_NE(g.SceneManager->Current(), first);
}

TEST_F(GameTest, SaveCopiesTheLeavingSceneAndRecordsTheNextOne) {
  platform::InputSnapshot in;
  scene::Game g;
  ASSERT_TRUE(g.Update(in));
  auto& sm = *g.SceneManager;
  // These are set so the test can see that Save resets them.
  sm.SaveData.Backlog = std::vector<std::string>{"main-0", "main-3"};
  sm.SaveData.EffectInQueue = {"moko", 5};
  Recorder leaving(&events, "day:1");
  sm.GoTo("night", "1");
  // Save calls the leaving scene's Save, then empties Backlog while keeping it present, clears the
  // queued effect and records the next scene as Progress.
  sm.Save(leaving, "night", "1");
  EXPECT_EQ(sm.SaveData.Chapter, "saved by day:1");
  ASSERT_TRUE(sm.SaveData.Backlog);
  EXPECT_TRUE(sm.SaveData.Backlog->empty());
  EXPECT_EQ(sm.SaveData.EffectInQueue, (game::savedata::ItemEffect{}));
  EXPECT_EQ(sm.SaveData.Progress, (game::savedata::Progress{"night", "1"}));
}

TEST_F(GameTest, DrawOrderIsSceneThenOverlays) {
  platform::InputSnapshot in;
  testsupport::ScopedEnv debug("DEBUG", nullptr);
  scene::Game g;
  ASSERT_TRUE(g.Update(in));
  events.clear();
  struct NullScreen : platform::Screen {
    std::vector<std::string>* events;
    int Width() const override { return 1920; }
    int Height() const override { return 1080; }
    void Clear(platform::Color) override {}
    void DrawImage(const platform::Image&, const platform::DrawOptions&) override {}
    void FillRect(double, double, double, double, platform::Color) override {}
    void StrokeRect(double, double, double, double, double, platform::Color) override {}
    void DebugPrint(const std::string& t, int, int) override { events->push_back("debug " + t); }
    std::uint32_t ReadPixel(int, int) override { return 0; }
    util::Status SavePNG(const std::string&) override { return {}; }
  } screen;
  screen.events = &events;
  g.Draw(screen);
  // With DEBUG unset, only the scene draws; the debug print is an overlay drawn after it.
  EXPECT_EQ(events, (std::vector<std::string>{"draw launch:"}));  // no debug print without DEBUG
  testsupport::ScopedEnv on("DEBUG", "1");
  in = testsupport::At(12, 34);
  ASSERT_TRUE(g.Update(in));
  events.clear();
  g.Draw(screen);
  EXPECT_EQ(events, (std::vector<std::string>{"draw launch:", "debug 12 34"}));
}

TEST_F(GameTest, ALeavingSceneOutlivesItsOwnUpdate) {
  platform::InputSnapshot in;
  struct Leaver : scene::Scene, scene::Savable {
    bool* destroyed;
    explicit Leaver(bool* d) : destroyed(d) {}
    ~Leaver() override { *destroyed = true; }
    util::Status Update(scene::Game& g, const game::frame::Frame&) override {
      g.SceneManager->GoTo("next", "");
      // GoTo has already replaced this scene, but it is not destroyed while its update is still
      // running.
      EXPECT_FALSE(*destroyed);  // still alive after being replaced
      g.SceneManager->Save(*this, "next", "");
      return {};
    }
    void Draw(platform::Screen&) override {}
    void Save(game::savedata::Data& d) override { d.Chapter = "left"; }
  };
  bool destroyed = false;
  scene::SetSceneFactoryForTest([&](const std::string& name, const std::string&) -> std::unique_ptr<scene::Scene> {
    if (name == "launch") return std::make_unique<Leaver>(&destroyed);
    return std::make_unique<Recorder>(&events, name);
  });
  scene::Game g;
  ASSERT_TRUE(g.Update(in));
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(g.SceneManager->SaveData.Chapter, "left");
  EXPECT_EQ(g.SceneManager->CurrentName(), "next");
  ASSERT_TRUE(g.Update(in));
  // The replaced scene is destroyed during the next update.
  EXPECT_TRUE(destroyed);
}
