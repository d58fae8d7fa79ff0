// The parts every scene wrapper shares: the state loaded until it succeeds
// once, the drawer built on the first update (and again when dropped),
// nothing drawn before it exists, and leaving through GoTo then Save.
#include "game/scene/wrapper.h"

#include <gtest/gtest.h>

#include "game/scene/game.h"
#include "support/input.h"
#include "support/recording_screen.h"

namespace scene = game::scene;

namespace {

// Counts every Load and Update call, so tests can read how often the wrapper reached each step;
// failLoad and failUpdate make that call fail with a fixed text the tests compare against.
struct FakeState {
  int loads = 0, updates = 0;
  bool failLoad = false, failUpdate = false;
  util::Status Load() {
    ++loads;
    if (failLoad) return util::Fail("no script");
    return {};
  }
  util::Status Update() {
    ++updates;
    if (failUpdate) return util::Fail("bad state");
    return {};
  }
};

struct FakeDrawer {
  // FakeScene fills this from its own running builds counter, so the first drawer has serial 1 and
  // a rebuilt one has serial 2.
  int serial = 0;  // which build this is
  int updates = 0;
  util::Status Update(const FakeState&) {
    ++updates;
    return {};
  }
  // Fills exactly one rectangle, so drawn() gives 1 when a drawer exists and 0 when nothing was
  // drawn.
  void Draw(platform::Screen& screen) const { screen.FillRect(0, 0, 1, 1, platform::Color::White()); }
};

class FakeScene : public scene::Wrapper<FakeState, FakeDrawer>, public scene::Savable {
 public:
  // The steps run in a fixed order: load the state, build the drawer, update the state, then
  // update the drawer. Each TRY returns at the first failure, so later steps never run, and the
  // counters below show which steps were reached.
  util::Status Update(scene::Game&, const game::frame::Frame&) override {
    // loaded is true only on the call that actually loaded. After one failed and two good updates,
    // State().loads is 2 and firstLoads is 1.
    TRY_ASSIGN(auto loaded, LoadState([&] { return state.Load(); }));
    if (loaded) ++firstLoads;
    // built is true only when the lambda ran and succeeded. builds goes up only past the failBuild
    // check, so a failed build leaves serial numbering unchanged.
    TRY_ASSIGN(auto built, BuildDrawer([&]() -> util::Result<FakeDrawer> {
      if (failBuild) return util::Fail("no pictures");
      return FakeDrawer{++builds, 0};
    }));
    if (built) ++freshDrawers;
    TRY(state.Update());
    return drawer->Update(state);
  }
  void Save(game::savedata::Data&) override {}

  using Wrapper::DropDrawer;
  using Wrapper::ResetState;
  // Gives tests write access to the state; State() is used where a read is enough.
  FakeState& MutableState() { return state; }

  int firstLoads = 0, builds = 0, freshDrawers = 0;
  bool failBuild = false;
};

// Draws onto a fresh recording screen and counts its fills. With FakeDrawer the result is 0 or 1.
int drawn(FakeScene& s) {
  testsupport::RecordingScreen screen;
  s.Draw(screen);
  return static_cast<int>(screen.fills.size());
}

TEST(WrapperTest, StateLoadsUntilItSucceedsOnce) {
  scene::Game g;
  FakeScene s;
  s.MutableState().failLoad = true;
  auto st = s.Update(g, testsupport::FrameOf({}));
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "no script");
  EXPECT_FALSE(s.Drawer());  // nothing after the failed load ran
  s.MutableState().failLoad = false;
  ASSERT_TRUE(s.Update(g, testsupport::FrameOf({})));
  ASSERT_TRUE(s.Update(g, testsupport::FrameOf({})));
  EXPECT_EQ(s.State().loads, 2);
  EXPECT_EQ(s.firstLoads, 1);
  EXPECT_EQ(s.State().updates, 2);

  // Because the state is fresh, its counters restart: the next update loads once more, giving
  // loads 1, updates 1 and firstLoads 2.
  s.ResetState();  // a zeroed state, loaded again
  ASSERT_TRUE(s.Update(g, testsupport::FrameOf({})));
  EXPECT_EQ(s.State().loads, 1);
  EXPECT_EQ(s.State().updates, 1);
  EXPECT_EQ(s.firstLoads, 2);
}

TEST(WrapperTest, DrawerIsBuiltOnceAndNothingIsDrawnBefore) {
  scene::Game g;
  FakeScene s;
  EXPECT_EQ(drawn(s), 0);
  s.failBuild = true;
  auto st = s.Update(g, testsupport::FrameOf({}));
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "no pictures");
  EXPECT_EQ(drawn(s), 0);
  // The state was already loaded at this point, but its Update was never reached.
  EXPECT_EQ(s.State().updates, 0);  // a failed build stops the update

  s.failBuild = false;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.Update(g, testsupport::FrameOf({})));
  EXPECT_EQ(s.builds, 1);
  EXPECT_EQ(s.freshDrawers, 1);
  EXPECT_EQ(s.Drawer()->updates, 3);
  EXPECT_EQ(drawn(s), 1);

  s.DropDrawer();  // as the night after a death
  EXPECT_EQ(drawn(s), 0);
  ASSERT_TRUE(s.Update(g, testsupport::FrameOf({})));
  // The build counter kept running across the drop, so the rebuilt drawer is the second build, and
  // its own update count starts again at 1.
  EXPECT_EQ(s.Drawer()->serial, 2);
  EXPECT_EQ(s.Drawer()->updates, 1);
  EXPECT_EQ(s.freshDrawers, 2);
}

TEST(WrapperTest, UpdateErrorsAreReturned) {
  scene::Game g;
  FakeScene s;
  s.MutableState().failUpdate = true;
  auto st = s.Update(g, testsupport::FrameOf({}));
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "bad state");
  // The drawer was built before the state update failed, so it exists but was never updated.
  EXPECT_EQ(s.Drawer()->updates, 0);
}

// Records the manager's current scene at the moment Save is called, so the test can tell whether
// GoTo had already run.
struct Recorder : scene::Scene, scene::Savable {
  scene::SceneManager* manager = nullptr;
  std::string sceneWhenSaved;
  util::Status Update(scene::Game&, const game::frame::Frame&) override { return {}; }
  void Draw(platform::Screen&) override {}
  void Save(game::savedata::Data& d) override {
    sceneWhenSaved = manager->CurrentName() + " " + manager->CurrentID();
    d.Chapter = "left";
  }
};

TEST(WrapperTest, LeavingGoesToTheNextSceneThenSaves) {
  // Every name and ID gets a Recorder, so GoTo needs no real scenes. The factory is cleared at the
  // end of the test.
  scene::SetSceneFactoryForTest([](const std::string&, const std::string&) -> std::unique_ptr<scene::Scene> {
    return std::make_unique<Recorder>();
  });
  scene::Game g;
  g.SceneManager = std::make_unique<scene::SceneManager>();
  g.SceneManager->GoTo("basic", "prologue");
  Recorder leaving;
  leaving.manager = g.SceneManager.get();
  // Set non-empty so the test can see that Leave empties it.
  g.SceneManager->SaveData.Backlog = std::vector<game::savedata::ScriptKey>{"main-3"};
  // "day 1" in sceneWhenSaved shows GoTo ran before Save. Chapter "left" shows that what Save
  // writes ends up in the manager's SaveData. Progress and the now-empty Backlog are set by Leave
  // itself.
  scene::Leave(g, leaving, "day", "1");
  EXPECT_EQ(g.SceneManager->CurrentName(), "day");
  EXPECT_EQ(leaving.sceneWhenSaved, "day 1");
  const auto& d = g.SceneManager->SaveData;
  EXPECT_EQ(d.Chapter, "left");
  EXPECT_EQ(d.Progress, (game::savedata::Progress{"day", "1"}));
  ASSERT_TRUE(d.Backlog);
  EXPECT_TRUE(d.Backlog->empty());
  scene::SetSceneFactoryForTest(nullptr);
}

}  // namespace
