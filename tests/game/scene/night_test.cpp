// The night scene inside the scene flow, on the shipped night 1: the retry
// after a death starts the night over on the same update with a fresh drawer
// and the scolds kept; a save in the middle of the night writes the scolds
// and the backlog the state holds; a debug quick save is refused while a menu save writes the
// night, which loads back into it; leaving records the next scene; and the
// replies the headless runner clicks by ID are where a click picks them.
#include "game/scene/night.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/layout/night/night.h"
#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "platform/app.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

namespace scene = game::scene;
namespace fs = std::filesystem;
using game::state::DeathStatus;
using game::state::WhisperStatus;

namespace {

using game::layout::Box;
using testsupport::At;
using testsupport::HoldS;
using testsupport::Key;
using testsupport::Release;

// The scold table after one (0) or more (1) wrong answers.
game::savedata::Scolds wrongAnswer(int status) {
  game::savedata::Scolds s;
  s["wrong_answer"] = status;
  return s;
}

// The intro card's background, clear of its buttons and prompt.
constexpr Box kCardBackground{480, 150, 480, 150};
// The intro card's "save" button.
Box introSave() {
  for (const auto& [nav, box] : game::layout::night::IntroNavs())
    if (nav == "save") return box;
  ADD_FAILURE() << "no save button on the intro card";
  return {};
}

class NightSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Fullscreen = false;
    game::settings::Current.Lang = "en";
    game::settings::Current.Resolution = game::settings::Current.WindowedResolution = "1920x1080";
    platform::Window().monitorWidth = 1920;
    game::resource::Reset();
    platform::SetEventListener([this](const std::string& e) { events.push_back(e); });
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
    game::resource::Reset();
  }

  // One update of the game with this input.
  void step(platform::InputSnapshot in = {}) {
    auto st = game.Update(in);
    ASSERT_TRUE(st) << st.error().Text();
  }
  // Night 1 entered the way chapter 1's goto enters it: the progress names it.
  void start() {
    step();  // the first update builds the manager and the new-game data
    game.SceneManager->SaveData.Progress = {"night", "1"};
    game.SceneManager->GoTo("night", "1");
    step();
  }
  scene::Night& night() {
    auto* n = dynamic_cast<scene::Night*>(game.SceneManager->Current());
    EXPECT_TRUE(n) << game.SceneManager->CurrentName();
    return *n;
  }
  const game::state::Night& state() { return night().State(); }
  const game::savedata::Data& data() { return game.SceneManager->SaveData; }

  // Updates with `in` until `done`; false when it did not come in `limit`.
  bool until(const std::function<bool()>& done, platform::InputSnapshot in = HoldS(), int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      step(in);
    }
    return done();
  }
  // The line `key` ("main-25", "misc-4") is fully shown.
  std::function<bool()> shown(const std::string& key) {
    return [this, key] {
      const auto& s = state();
      std::string here = (s.Scripter.PlayingMisc() ? "misc-" : "main-") + std::to_string(s.Scripter.CurrentID());
      return here == key && s.Whisper.Status == WhisperStatus::FullyVisible;
    };
  }
  void skipIntro() {
    step(Release(kCardBackground));
    ASSERT_TRUE(until([this] { return !state().IsIntro; }, {}));
  }
  // Clicks reply `id` of the shown line where the headless runner would.
  void reply(const std::string& id) {
    auto p = night().ReplyPoint(id);
    ASSERT_TRUE(p) << id;
    step(Release(p->first, p->second));
    EXPECT_EQ(state().Answer.ID, id);
  }
  // Wrong at "You're awake, right?", sorry to the scold, wrong again.
  void dieOfWrongAnswers() {
    skipIntro();
    ASSERT_TRUE(until(shown("main-25")));
    reply("wrong");
    ASSERT_TRUE(until(shown("misc-4")));
    reply("sorry");
    ASSERT_TRUE(until(shown("main-25")));
    reply("wrong");
    ASSERT_TRUE(until([this] { return state().Death.Status == DeathStatus::GameOver; }));
  }

  testsupport::ScratchDir dir;  // the working folder: main.log, SavesDir
  testsupport::ScopedEnv debug{"DEBUG", nullptr};
  scene::Game game;
  std::vector<std::string> events;
};

TEST_F(NightSceneTest, RetryStartsTheNightOverOnTheSameUpdateWithAFreshDrawer) {
  start();
  ASSERT_TRUE(night().Drawer());
  EXPECT_EQ(night().DrawersBuilt(), 1);
  ASSERT_NO_FATAL_FAILURE(dieOfWrongAnswers());
  EXPECT_EQ(state().Scolds, wrongAnswer(1));
  scene::Night* before = &night();

  step(At(game::layout::night::kRetryButton));  // hovering is not clicking
  EXPECT_EQ(state().Death.Status, DeathStatus::GameOver);
  events.clear();
  step(Release(game::layout::night::kRetryButton));
  // The same scene, a new drawer, a zeroed state loaded and updated once.
  EXPECT_EQ(&night(), before);
  EXPECT_EQ(game.SceneManager->CurrentName(), "night");
  EXPECT_EQ(night().DrawersBuilt(), 2);
  ASSERT_TRUE(night().Drawer());
  EXPECT_EQ(state().Tick.Elapsed(), 1);
  EXPECT_TRUE(state().IsIntro);
  EXPECT_EQ(state().Death.Status, DeathStatus::Alive);
  EXPECT_FALSE(state().ShouldReset);
  EXPECT_EQ(events, (std::vector<std::string>{"night retry", "night intro start", "night line main-5"}));
  // The scold was kept, through the save data: the same offence now kills
  // without a scold scene.
  EXPECT_EQ(data().Scolds, wrongAnswer(1));
  EXPECT_EQ(state().Scolds, wrongAnswer(1));
  skipIntro();
  ASSERT_TRUE(until(shown("main-25")));
  reply("wrong");
  events.clear();
  ASSERT_TRUE(until([this] { return state().Death.Status != DeathStatus::Alive; }));
  EXPECT_EQ(events, (std::vector<std::string>{"night reply wrong on-time", "night death wrong_answer"}));
}

// Once loaded, the state holds the scolds and the backlog: a save in the
// middle of the night writes the ones it holds, into the save data and the
// slot file.
TEST_F(NightSceneTest, ASaveMidNightWritesTheScoldsAndBacklogTheStateHolds) {
  start();
  skipIntro();
  ASSERT_TRUE(until(shown("main-25")));
  reply("wrong");
  ASSERT_TRUE(until([this] { return state().Scripter.PlayingMisc(); }));
  ASSERT_EQ(state().Scolds, wrongAnswer(0));
  const auto keys = state().Scripter.Backlog.Keys();
  ASSERT_EQ(keys.back(), "misc-2");  // the scold scene's first lines

  ASSERT_TRUE(game.SceneManager->SaveToSlot(1));
  EXPECT_EQ(data().Scolds, wrongAnswer(0));
  EXPECT_EQ(data().Backlog, keys);
  game::savedata::Data slot;
  ASSERT_TRUE(slot.Load(1));
  EXPECT_EQ(slot.Scolds, wrongAnswer(0));
  EXPECT_EQ(slot.Backlog, keys);

  // Leaving (here by the debug skip to the script's goto) records the next
  // scene and keeps the scolds; the backlog starts empty for it.
  testsupport::ScopedEnv on{"DEBUG", "1"};
  step(Key(platform::Key::Q));
  EXPECT_EQ(game.SceneManager->CurrentName(), "demoend");
  EXPECT_EQ(data().Progress, (game::savedata::Progress{"demoend", ""}));
  EXPECT_EQ(data().Scolds, wrongAnswer(0));
  ASSERT_TRUE(data().Backlog);
  EXPECT_TRUE(data().Backlog->empty());
}

TEST_F(NightSceneTest, QuickSaveIsRefusedAndTheCardsMenuSavesTheNight) {
  testsupport::ScopedEnv on{"DEBUG", "noprint"};
  testsupport::LogCapture log;
  start();
  step(Key(platform::Key::F5));
  EXPECT_TRUE(log.Contains("this scene is not not compatible with quick save"));
  EXPECT_FALSE(fs::exists("SavesDir"));

  step(Release(introSave()));
  EXPECT_EQ(state().Menu.Mode, game::menustate::MenuMode::Save);
  step();                           // the window's first update takes no click
  step(Release(game::layout::MenuSlots()[0]));  // an empty slot: saved without a question
  step();                           // the request runs at the start of the next update
  EXPECT_TRUE(log.Contains("saved data to slot: 1"));
  std::ifstream file("SavesDir/en/1.json");
  std::stringstream slot;
  slot << file.rdbuf();
  EXPECT_NE(slot.str().find(R"("Progress":{"SceneName":"night","SceneID":"1"})"), std::string::npos) << slot.str();
  EXPECT_NE(slot.str().find(R"("Backlog":["main-0","main-1","main-2","main-3","main-4","main-5"])"), std::string::npos)
      << slot.str();

  // Loading it (from anywhere) goes back into a fresh night 1 at its card.
  scene::Night* saved = &night();
  game.SceneManager->SaveData.Progress = {"title", ""};
  ASSERT_TRUE(game.SceneManager->LoadFromSlot(1));
  EXPECT_EQ(game.SceneManager->CurrentName(), "night");
  EXPECT_EQ(game.SceneManager->CurrentID(), "1");
  EXPECT_EQ(data().Progress, (game::savedata::Progress{"night", "1"}));
  step();
  EXPECT_NE(&night(), saved);
  EXPECT_TRUE(state().IsIntro);
  EXPECT_EQ(state().ID, 1);
}

// The point given for a reply is inside it as drawn and outside the replies
// drawn over it, whichever way the three happen to overlap.
TEST_F(NightSceneTest, ReplyPointsPickTheirReplyWhereverTheyDrift) {
  platform::InputSnapshot in;
  start();
  EXPECT_FALSE(night().ReplyPoint("yes"));  // the card: nothing to pick
  skipIntro();
  ASSERT_TRUE(until(shown("main-25")));
  const auto& s = state();
  ASSERT_EQ(s.Scripter.Candidates.size(), 3u);
  EXPECT_FALSE(night().ReplyPoint("sorry"));  // not offered

  // Every pair of overlaps, the later reply partly under the earlier ones.
  struct Case {
    double dx1, dy1, dx2, dy2;  // positions of replies 1 and 2 relative to reply 0
  } cases[] = {{0, 0, 0, 0}, {60, 20, 100, 40}, {-110, 0, 0, 55}, {119, 59, -119, -59}, {30, 10, 30, -10}};
  for (const auto& c : cases) {
    auto copy = s;  // the scene's own state is moved only through updates
    auto& pos = copy.CandidatePositions;
    pos[1].Cx = pos[0].Cx + c.dx1;
    pos[1].Cy = pos[0].Cy + c.dy1;
    pos[2].Cx = pos[0].Cx + c.dx2;
    pos[2].Cy = pos[0].Cy + c.dy2;
    for (const auto& cand : copy.Scripter.Candidates) {
      SCOPED_TRACE(cand.ID + " " + std::to_string(c.dx1) + "," + std::to_string(c.dy1));
      auto p = scene::Night::ReplyPointIn(copy, cand.ID);
      if (c.dx1 == 0 && c.dy1 == 0 && cand.ID != copy.Scripter.Candidates[2].ID) {
        EXPECT_FALSE(p);  // wholly under reply 2
        continue;
      }
      ASSERT_TRUE(p);
      in = At(p->first, p->second);
      EXPECT_EQ(copy.GetHoveredCandidate(in), cand.ID);
    }
  }
  in = {};
}

}  // namespace
