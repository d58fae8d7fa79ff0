// The day scene inside the scene flow, on small day scripts at 1920x1080 (two
// screen pixels a logical unit): the save data follows the day on the update
// a change happens, what the drawer is told is under the cursor, saves from
// the menu and the debug key, loading such a save, and leaving.
#include "game/scene/day.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/layout/day/layout.h"
#include "game/layout/window/window.h"
#include "game/resource/music_player.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/day.h"
#include "support/input.h"
#include "support/support.h"

namespace scene = game::scene;
namespace savedata = game::savedata;
namespace fs = std::filesystem;

namespace {

// Screen pixels: the dialogue box, clear of every button and figure; Moko's
// figure (330, 226, 390, 302) and the peanuts (250, 310, 320, 360) of the
// shipped catalogues.
constexpr int kX = 960, kY = 900;
constexpr int kMokoX = 720, kMokoY = 528;
constexpr int kPeanutsX = 510, kPeanutsY = 630;

platform::InputSnapshot at(int x = kX, int y = kY) { return testsupport::At(x, y); }
platform::InputSnapshot release(int x = kX, int y = kY) { return testsupport::Release(x, y); }
using testsupport::Held;
using testsupport::Press;
using testsupport::Release;

class DaySceneTest : public ::testing::Test {
 protected:
  DaySceneTest() {
    dir.ShippedFiles();  // the shipped catalogues and the real room
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Fullscreen = false;
    game::settings::Current.Lang = "en";
    game::settings::Current.Resolution = game::settings::Current.WindowedResolution = "1920x1080";
    game::resource::Reset();
    g.SceneManager = std::make_unique<scene::SceneManager>();
  }
  ~DaySceneTest() override {
    platform::SetEventListener(nullptr);
    game::resource::Reset();
  }

  // Day 1 with Rin and Moko, a cup and the peanuts.
  static savedata::Data newData() {
    auto d = testsupport::DayNewGame();
    d.Survivors->resize(2);
    d.Inventory = std::vector<savedata::Item>{{"cup", true}, {"peanuts", true}};
    d.Backlog = std::vector<savedata::ScriptKey>{};
    return d;
  }

  void start(const std::string& csv, savedata::Data data = newData()) {
    dir.Text("scripts/prod/en/day1.csv", csv);
    g.SceneManager->SaveData = std::move(data);
    g.SceneManager->GoTo("day", "1");
  }

  void step(platform::InputSnapshot in = at()) {
    auto st = g.Update(in);
    ASSERT_TRUE(st) << st.error().Text();
  }
  void steps(int n, platform::InputSnapshot in = at()) {
    for (int i = 0; i < n; ++i) step(in);
  }
  scene::Day& day() {
    auto* d = dynamic_cast<scene::Day*>(g.SceneManager->Current());
    EXPECT_TRUE(d) << g.SceneManager->CurrentName();
    return *d;
  }
  // The date card: its first update, a click, five updates of fade.
  void passCard() {
    step();
    step(release());
    steps(5);
    ASSERT_FALSE(day().State().IsIntro);
  }
  // Clicks until `text` is the current line (at most 20 clicks, each after
  // the line had time to show).
  void clickTo(const std::string& text) {
    for (int i = 0; i < 20; ++i) {
      const auto* say = day().State().Scripter.CurrentSay();
      if (say && say->Statement == text) return;
      steps(30);
      step(release());
    }
    FAIL() << "never reached: " << text;
  }
  int savedAppeal(const std::string& id) const {
    for (const auto& s : *g.SceneManager->SaveData.Survivors)
      if (s.ID == id) return s.Appeal;
    return -1;
  }

  testsupport::MountedDir dir;
  scene::Game g;
};

const char* kEffectScript =
    "skit,1\n"
    "bg,room\n"
    "show,moko,smile\n"
    "m,Hello.\n"
    "effect\n"
    "show,moko,normal\n"
    "m,After.\n"
    "goto,basic,next\n";

// The whole life of a day in the scene flow: the music it found keeps
// playing; a pending appeal change reaches the save data on the update its
// effect line runs; a debug quick save before it and a menu save after it
// record the day, its position and the pending change; loading the menu's
// save rebuilds the day at that line without applying the change again; the
// day leaves with the next scene and its lasting state recorded on the same
// update.
TEST_F(DaySceneTest, SavesFollowTheDayAndLoadingRebuildsIt) {
  fs::create_directories(dir.Path("musics/test"));
  fs::copy_file(fs::path(YORIE_SOURCE_DIR) / "tests/fixtures/audio/demo/musics/test/tone.mp3",
                dir.Path("musics/test/tone.mp3"));
  ASSERT_TRUE(g.SceneManager->Music.Play("test", "tone"));
  std::vector<std::string> music;
  platform::SetEventListener([&](const std::string& e) {
    if (e.starts_with("music")) music.push_back(e);
  });

  auto data = newData();
  data.EffectInQueue = {"moko", 25};
  start(kEffectScript, data);
  passCard();
  EXPECT_TRUE(music.empty()) << music.front();  // a day keeps the track it found
  clickTo("Hello.");
  EXPECT_EQ(savedAppeal("moko"), 30);

  {
    testsupport::ScopedEnv debug("DEBUG", "1");
    auto f5 = at();
    f5.keyDuration[static_cast<int>(platform::Key::F5)] = 1;
    step(f5);
  }
  savedata::Data quick;
  ASSERT_TRUE(quick.Load(1));
  EXPECT_EQ(quick.Progress, (savedata::Progress{"day", "1"}));
  EXPECT_EQ(quick.Backlog, (std::vector<savedata::ScriptKey>{"main-0", "main-1", "main-2", "main-3"}));
  EXPECT_EQ(quick.EffectInQueue, (savedata::ItemEffect{"moko", 25}));

  steps(30);
  step(release());  // runs the effect line: Moko's appeal changes now
  ASSERT_EQ(day().State().Scripter.CurrentSay()->Statement, "After.");
  EXPECT_EQ(day().State().GetSurvivor("moko")->Appeal, 55);
  EXPECT_EQ(savedAppeal("moko"), 55);

  // The menu's save page, then the empty slot 2; the save runs between updates.
  step(Release(game::layout::HeaderNavs().at("save")));
  ASSERT_EQ(day().State().MenuWindow.Mode, game::menustate::MenuMode::Save);
  step();  // clicks count from the window's second update
  step(Release(game::layout::MenuSlots()[1]));
  step();
  savedata::Data saved;
  ASSERT_TRUE(saved.Load(2));
  EXPECT_EQ(saved.Progress, (savedata::Progress{"day", "1"}));
  EXPECT_EQ(saved.Backlog, (std::vector<savedata::ScriptKey>{"main-0", "main-1", "main-2", "main-3", "main-4",
                                                              "main-5", "main-6"}));
  EXPECT_EQ(saved.EffectInQueue, savedata::ItemEffect{});
  ASSERT_TRUE(saved.Survivors);
  EXPECT_EQ((*saved.Survivors)[1], (savedata::Survivor{"moko", true, 55, 3}));

  // Loading the slot builds a fresh day at the saved line, in the same room
  // with the same characters.
  const auto room = day().State().Stage.BG.Name;
  const auto shown = day().State().Stage.Show.Characters;
  ASSERT_EQ(room, "room");
  ASSERT_EQ(shown.size(), 1u);
  auto* before = g.SceneManager->Current();
  ASSERT_TRUE(g.SceneManager->LoadFromSlot(2));
  ASSERT_NE(g.SceneManager->Current(), before);
  step();
  const auto& loaded = day().State();
  EXPECT_FALSE(loaded.IsIntro);
  ASSERT_TRUE(loaded.Scripter.CurrentSay());
  EXPECT_EQ(loaded.Scripter.CurrentSay()->Statement, "After.");
  EXPECT_EQ(loaded.Stage.BG.Name, room);
  EXPECT_EQ(loaded.Stage.Show.Characters, shown);
  EXPECT_EQ(loaded.GetSurvivor("moko")->Appeal, 55);
  EXPECT_EQ(savedAppeal("moko"), 55);

  // The goto line, then 30 updates of fade-out; on the update the day
  // leaves, the next scene is current and recorded.
  steps(30);
  step(release());
  int updates = 0;
  while (g.SceneManager->CurrentName() == "day" && updates < 40) {
    step();
    ++updates;
  }
  EXPECT_EQ(updates, 31);
  EXPECT_EQ(g.SceneManager->CurrentName(), "basic");
  EXPECT_EQ(g.SceneManager->CurrentID(), "next");
  const auto& left = g.SceneManager->SaveData;
  EXPECT_EQ(left.Progress, (savedata::Progress{"basic", "next"}));
  EXPECT_EQ(left.Backlog, std::vector<savedata::ScriptKey>{});
  EXPECT_EQ(left.EffectInQueue, savedata::ItemEffect{});
  EXPECT_EQ(savedAppeal("moko"), 55);
}

// Loading a day replays its history: only where the music ended up is
// carried out, not every track and fade on the way.
TEST_F(DaySceneTest, LoadingOpensOnlyTheLastTrackOfTheHistory) {
  for (const char* id : {"a", "b", "c"})
    dir.Copy(fs::path(YORIE_SOURCE_DIR) / "tests/fixtures/audio/demo/musics/test/tone.mp3",
             std::string("musics/test/") + id + ".mp3");
  const char* script =
      "skit,1\n"
      "play,test,a\n"
      "m,One.\n"
      "play,test,b\n"
      "m,Two.\n"
      "play\n"
      "m,Three.\n"
      "m,Four.\n"
      "play,test,c\n"
      "m,Five.\n"
      "m,Six.\n"
      "m,Seven.\n";
  struct Case {
    const char* name;
    int lines;  // the backlog: main-0 up to this line
    std::vector<std::string> music;
  };
  for (const auto& c : std::vector<Case>{
           {"the history ends in a fade-out", 7, {"music fadeout"}},
           {"the history ends on a track", 11, {"music play test.c"}},
       }) {
    SCOPED_TRACE(c.name);
    g.SceneManager = std::make_unique<scene::SceneManager>();
    std::vector<std::string> music;
    platform::SetEventListener([&](const std::string& e) {
      if (e.starts_with("music")) music.push_back(e);
    });
    auto data = newData();
    for (int i = 0; i <= c.lines; ++i) data.Backlog->push_back("main-" + std::to_string(i));
    start(script, data);
    step();
    EXPECT_EQ(music, c.music);
    EXPECT_FALSE(day().State().IsIntro);
  }
}

// The drawer is told what was under the cursor before the state's update: a
// click that answers a select, a press that picks an item up and a drop
// change what the state reports after the update, not what the drawer shows
// for that update.
TEST_F(DaySceneTest, TheDrawerGetsWhatWasHoveredBeforeTheUpdate) {
  start(
      "skit,1\n"
      "m,Start.\n"
      "select\n"
      "m,Who?\n"
      "label,1,moko\n"
      "moko,Me.\n"
      "jump,next\n"
      "skit,2\n"
      "pick,moko,peanuts\n"
      "m,Give.\n"
      "label,2,moko,peanuts\n"
      "moko,Thanks.\n"
      "goto,basic,next\n");
  passCard();
  clickTo("Who?");
  ASSERT_EQ(day().State().Scripter.SelectState, game::scripter::Pending::Select);

  step(at(kMokoX, kMokoY));
  EXPECT_EQ(day().LastInput().HoveredSurvivor, "moko");
  step(release(kMokoX, kMokoY));  // answers the select
  EXPECT_EQ(day().State().Scripter.CurrentSay()->Statement, "Me.");
  EXPECT_EQ(day().State().GetHoveredSurvivor(release(kMokoX, kMokoY)), "");
  EXPECT_EQ(day().LastInput().HoveredSurvivor, "moko");

  clickTo("Give.");
  steps(10, at(kPeanutsX, kPeanutsY));
  ASSERT_EQ(day().State().PickStatus(), game::state::PickStage::Choosing);
  EXPECT_EQ(day().LastInput().HoveredItem, "peanuts");
  EXPECT_EQ(day().LastInput().HoveredSurvivor, "");
  step(Press(kPeanutsX, kPeanutsY));  // picks the peanuts up
  ASSERT_EQ(day().State().PickStatus(), game::state::PickStage::Dragging);
  EXPECT_EQ(day().State().GetHoveredItem(Press(kPeanutsX, kPeanutsY)), "");
  EXPECT_EQ(day().LastInput().HoveredItem, "peanuts");

  steps(3, Held(kMokoX, kMokoY));
  EXPECT_EQ(day().LastInput().HoveredSurvivor, "moko");
  EXPECT_EQ(day().LastInput().HoveredItem, "");
  step(release(kMokoX, kMokoY));  // the drop: the gift asks to be confirmed
  ASSERT_EQ(day().State().PickStatus(), game::state::PickStage::Confirming);
  EXPECT_EQ(day().State().GetHoveredSurvivor(release(kMokoX, kMokoY)), "");
  EXPECT_EQ(day().LastInput().HoveredSurvivor, "moko");
}

TEST_F(DaySceneTest, ALoadErrorEndsTheUpdate) {
  platform::InputSnapshot in;
  auto data = newData();
  data.Progress = {"day", "one"};
  start(kEffectScript, data);
  auto st = g.Update(in);
  ASSERT_FALSE(st);
  EXPECT_TRUE(st.error().Text().starts_with("failed to convert day id to int: ")) << st.error().Text();
}

}  // namespace
