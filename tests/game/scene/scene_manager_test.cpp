/*
 * Drives SceneManager and Game through Game::Update with input snapshots. The fixture swaps the
 * scene factory for stub scenes that count Save and QuickSave calls, lays down a minimal English
 * demo tree that is also the working folder, and sets DEBUG to "noprint". Tests cover building
 * scenes by name, first-update start-up, debug-key saves and loads, and menu requests that
 * HandleSaveRequests queues for the next update. They also cover slot checks through CheckProgress
 * and CheckSlot, how a button press is handed between scenes, the log-file notice, live reload and
 * the state digest.
 */
#include "game/scene/scene_manager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "base/log.h"
#include "game/resource/resource.h"
#include "game/scene/basic.h"
#include "game/scene/day.h"
#include "game/scene/demoend.h"
#include "game/scene/exhibitionend.h"
#include "game/scene/game.h"
#include "game/scene/intro.h"
#include "game/scene/launch.h"
#include "game/scene/night.h"
#include "game/scene/preface.h"
#include "game/scene/reload.h"
#include "game/scene/title.h"
#include "game/util/random.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/app.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/support.h"

namespace scene = game::scene;
namespace savedata = game::savedata;
namespace settings = game::settings;
namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::ScopedEnv;

namespace {

// The fixture owns one Counts and each stub scene holds a pointer to it, so the tallies outlive
// any scene that is rebuilt, as in the live-reload test.
struct Counts {
  int quickSaves = 0, saves = 0;
};

// "title"/"launch": plain; "demoend": Savable; "basic": Savable and QuickSavable.
struct PlainScene : scene::Scene {
  // Returns a default Status, which every Game::Update below asserts as success.
  util::Status Update(scene::Game&, const game::frame::Frame&) override { return {}; }
  void Draw(platform::Screen&) override {}
};
struct SavableScene : PlainScene, scene::Savable {
  // Not owned; points at the fixture's Counts.
  Counts* counts;
  explicit SavableScene(Counts* c) : counts(c) {}
  // Both the counter and the written Chapter show that Save ran rather than QuickSave.
  void Save(savedata::Data& d) override {
    ++counts->saves;
    d.Chapter = "saved";
  }
};
struct QuickScene : SavableScene, scene::QuickSavable {
  using SavableScene::SavableScene;
  // The fixed two-key Backlog is what HoldingF5SavesOnce and the live-reload test look for in
  // SaveData.
  void QuickSave(savedata::Data& d) override {
    ++counts->quickSaves;
    d.Backlog = std::vector<savedata::ScriptKey>{"main-0", "main-4"};
  }
};

using testsupport::Keys;

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only these four names build a scene; any other name gives nullptr, so GoTo("day", ...) fails
    // while the stub is in place.
    scene::SetSceneFactoryForTest([this](const std::string& name, const std::string&) -> std::unique_ptr<scene::Scene> {
      if (name == "basic") return std::make_unique<QuickScene>(&counts);
      if (name == "demoend") return std::make_unique<SavableScene>(&counts);
      if (name == "title" || name == "launch") return std::make_unique<PlainScene>();
      return nullptr;
    });
    // Default settings with English, so every slot path below is under SavesDir/en.
    settings::Current = settings::getDefaultSettings();
    settings::Current.Lang = "en";
    platform::Window().monitorWidth = 1920;
    // Drops catalogues loaded by an earlier test, so the first Update has to load them again.
    game::resource::Reset();
    // The minimal demo's files show up under demo/ in the error texts below.
    dir.MinimalDemo("en");
  }
  void TearDown() override {
    // Puts back the game's own table for later tests.
    scene::SetSceneFactoryForTest(nullptr);
    game::resource::Reset();
  }

  // A game past its first update, in the named scene.
  scene::SceneManager& start(const std::string& name, const std::string& id = "") {
    // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions returning void. The
    // first Update makes new save data and loads the catalogues before GoTo swaps the scene.
    EXPECT_TRUE(game.Update({}));
    game.SceneManager->GoTo(name, id);
    return *game.SceneManager;
  }

  void writeSlot(int n, const std::string& sceneID, const std::string& chapter) {
    // Copying the live save data keeps the slot complete; only Progress and Chapter differ between
    // slots.
    savedata::Data d = game.SceneManager->SaveData;
    d.Progress = {"basic", sceneID};
    d.Chapter = chapter;
    ASSERT_TRUE(d.Save(n));
  }

  Counts counts;
  testsupport::MountedDir dir;  // also the working folder: SavesDir, main.log
  // Under this value LiveReload::Start returns a watcher, and the F-key tests below show the debug
  // keys act.
  ScopedEnv debug{"DEBUG", "noprint"};
  // Declared last, so it is built after the tree is mounted and DEBUG is set, and destroyed before
  // them.
  scene::Game game;
};

template <typename T>
bool isA(const scene::Scene* s) {
  return dynamic_cast<const T*>(s) != nullptr;
}

TEST_F(SceneManagerTest, TheTableBuildsEachKindByName) {
  // From here NewScene uses the game's own table, not the stub.
  scene::SetSceneFactoryForTest(nullptr);
  struct Case {
    const char* name;
    bool (*isKind)(const scene::Scene*);
  } cases[] = {
      {"launch", isA<scene::Launch>}, {"preface", isA<scene::Preface>}, {"intro", isA<scene::Intro>},
      {"title", isA<scene::Title>},   {"basic", isA<scene::Basic>},     {"day", isA<scene::Day>},
      {"demoend", isA<scene::DemoEnd>}, {"exhibitionend", isA<scene::ExhibitionEnd>}, {"night", isA<scene::Night>},
  };
  std::vector<std::string> names;
  for (const auto& [name, _] : scene::SceneTable()) names.push_back(name);
  // The expected list is in alphabetical order, so SceneTable must yield names sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"basic", "day", "demoend", "exhibitionend", "intro", "launch", "night",
                                             "preface", "title"}));
  for (const auto& c : cases) {
    auto a = scene::NewScene(c.name, "prologue");
    auto b = scene::NewScene(c.name, "prologue");
    ASSERT_TRUE(a) << c.name;
    EXPECT_TRUE(c.isKind(a.get())) << c.name;
    EXPECT_NE(a.get(), b.get()) << c.name;  // a fresh scene each time
  }
  // The ID passed to NewScene becomes the scene's ID.
  EXPECT_EQ(dynamic_cast<scene::Basic&>(*scene::NewScene("basic", "chapter1")).ID, "chapter1");
  EXPECT_EQ(dynamic_cast<scene::Day&>(*scene::NewScene("day", "2")).ID, "2");
  // Names are case-sensitive, and an empty name is unknown.
  for (const char* unknown : {"dusk", "Basic", "Day", ""}) {
    EXPECT_EQ(scene::NewScene(unknown, "1"), nullptr) << unknown;
  }
  scene::SceneManager manager;
  manager.GoTo("launch", "");
  // GoTo throws util::Fault for an unknown name, with the name and ID in its text; the scene set
  // before stays current.
  try {
    manager.GoTo("dusk", "1");
    FAIL() << "no fault";
  } catch (const util::Fault& f) {
    EXPECT_STREQ(f.what(), "no such scene: dusk 1");
  }
  EXPECT_EQ(manager.CurrentName(), "launch");
}

TEST_F(SceneManagerTest, FirstUpdateMakesNewGameDataAndLoadsCatalogues) {
  platform::InputSnapshot in;
  ASSERT_TRUE(game.Update(in));
  const auto& d = game.SceneManager->SaveData;
  ASSERT_TRUE(d.Inventory);
  // The minimal demo's initial data holds a single item, "cup".
  EXPECT_EQ(*d.Inventory, (std::vector<savedata::Item>{{"cup", true}}));
  EXPECT_EQ(d.Progress, (savedata::Progress{"basic", "prologue"}));
  EXPECT_TRUE(game::resource::IsLoaded());
  EXPECT_EQ(game::resource::GetSpeaker("rin").Name, "Rin");
}

TEST_F(SceneManagerTest, StartUpErrorsEndTheUpdate) {
  platform::InputSnapshot in;
  // Without initial.json the first Update fails, and each layer wraps the error in its own words.
  dir.Remove("data/initial.json");
  auto st = game.Update(in);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(),
            "failed to initialize state: failed to read initial resource data: open demo/data/initial.json: file "
            "does not exist");

  // Restoring the tree lets the next Update get past the initial data and fail on the missing
  // scolds file instead.
  dir.MinimalDemo("en");
  dir.Remove("scripts/prod/en/scolds.csv");
  st = game.Update(in);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(),
            "failed to load scold resource: open demo/scripts/prod/en/scolds.csv: file does not exist");
  // A failed load leaves the catalogues unloaded.
  EXPECT_FALSE(game::resource::IsLoaded());
}

// F5 in a scene that is not QuickSavable only logs; no slot file is written and Save is not called
// either.
TEST_F(SceneManagerTest, DebugQuickSaveNeedsAQuickSavableScene) {
  platform::InputSnapshot in;
  start("title");
  LogCapture log;
  in = Keys({{platform::Key::F5, 1}});
  ASSERT_TRUE(game.Update(in));
  EXPECT_TRUE(log.Contains("this scene is not not compatible with quick save"));
  EXPECT_FALSE(fs::exists("SavesDir/en/1.json"));
  EXPECT_EQ(counts.saves, 0);
}

TEST_F(SceneManagerTest, HoldingF5SavesOnce) {
  platform::InputSnapshot in;
  auto& sm = start("basic", "prologue");
  // Only held == 1 saves. The file is removed after that update, so a save on any later held
  // update would show up again as a file.
  for (int held = 1; held <= 4; ++held) {
    in = Keys({{platform::Key::F5, held}});
    ASSERT_TRUE(game.Update(in));
    if (held == 1) {
      ASSERT_TRUE(fs::exists("SavesDir/en/1.json"));
      fs::remove("SavesDir/en/1.json");
    }
  }
  EXPECT_EQ(counts.quickSaves, 1);
  EXPECT_FALSE(fs::exists("SavesDir/en/1.json"));
  // What QuickSave wrote is also in the manager's own SaveData.
  EXPECT_EQ(sm.SaveData.Backlog, (std::vector<savedata::ScriptKey>{"main-0", "main-4"}));
}

TEST_F(SceneManagerTest, DebugSaveWithoutDebugModeDoesNothing) {
  platform::InputSnapshot in;
  // With DEBUG set to "yes" for this test, F8 and F1 neither quick-save nor create SavesDir.
  ScopedEnv off("DEBUG", "yes");
  start("basic", "prologue");
  in = Keys({{platform::Key::F8, 1}, {platform::Key::F1, 1}});
  ASSERT_TRUE(game.Update(in));
  EXPECT_EQ(counts.quickSaves, 0);
  EXPECT_FALSE(fs::exists("SavesDir"));
}

TEST_F(SceneManagerTest, F2AndF3LoadSlotTwoOnly) {
  platform::InputSnapshot in;
  auto& sm = start("title");
  writeSlot(2, "from2", "two");
  writeSlot(3, "from3", "three");
  LogCapture log;
  in = Keys({{platform::Key::F2, 1}, {platform::Key::F3, 1}});
  ASSERT_TRUE(game.Update(in));
  // A load moves to the slot's Progress and takes its Chapter.
  EXPECT_EQ(sm.CurrentName(), "basic");
  EXPECT_EQ(sm.CurrentID(), "from2");
  EXPECT_EQ(sm.SaveData.Chapter, "two");
  EXPECT_TRUE(log.Contains("scene changed: basic from2"));
}

// A debug load or save that fails is logged and the game goes on, as a menu
// load or save does: same scene, same save data.
TEST_F(SceneManagerTest, FailedDebugLoadOrSaveIsLoggedAndTheGameGoesOn) {
  platform::InputSnapshot in;
  struct Case {
    const char* name;
    platform::Key key;
    std::function<void()> plant;
    const char* line;
  };
  // The cases show the key map: F1 to F4 load slots 1 to 4, F6 saves slot 2 and F7 saves slot 3.
  const std::vector<Case> cases = {
      {"missing slot", platform::Key::F4, [] {}, "failed to load slot 4: open SavesDir/en/4.json: file does not exist"},
      {"slot naming no scene", platform::Key::F1,
       [] {
         testsupport::WriteTextFile("SavesDir/en/1.json",
                                    R"({"Progress":{"SceneName":"nowhere","SceneID":"x"},"Chapter":"bad"})");
       },
       "failed to load slot 1: corrupt slot file SavesDir/en/1.json: no such scene: nowhere x"},
      {"slot that is not JSON", platform::Key::F2,
       [] { testsupport::WriteTextFile("SavesDir/en/2.json", "{\"Chapter\":"); },
       "failed to load slot 2: corrupt slot file SavesDir/en/2.json: invalid JSON: the text ends early"},
      {"slot folder that cannot be made", platform::Key::F7,
       [] { testsupport::WriteTextFile("SavesDir", "not a folder"); },
       "failed to save slot 3: mkdir SavesDir/en: Not a directory"},
      {"slot that is a folder", platform::Key::F6, [] { fs::create_directories("SavesDir/en/2.json"); },
       "failed to save slot 2: replace SavesDir/en/2.json: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without saves and re-enters basic, so an earlier case's files cannot affect
    // it.
    fs::remove_all("SavesDir");
    auto& sm = start("basic", "prologue");
    sm.SaveData.Chapter = "playing";
    auto* scene = sm.Current();
    c.plant();
    LogCapture log;
    in = Keys({{c.key, 1}});
    ASSERT_TRUE(game.Update(in));
    // On a mismatch the first logged line is printed.
    EXPECT_TRUE(log.Contains(c.line)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    // Failure leaves the same scene object and the Chapter set above.
    EXPECT_EQ(sm.Current(), scene);
    EXPECT_EQ(sm.SaveData.Chapter, "playing");
    in = {};
  }
}

// A slot that decodes but leads to a scene or script the game does not have
// shows as damaged.
TEST_F(SceneManagerTest, SlotLeadingNowhereShowsAsDamaged) {
  start("title");
  writeSlot(1, "from1", "one");
  // This slot decodes as JSON but names a scene that does not exist.
  testsupport::WriteTextFile("SavesDir/en/2.json", R"({"Progress":{"SceneName":"nowhere","SceneID":""}})");
  LogCapture log;
  // LoadSlotInfos is keyed by slot number; the named-nowhere slot is kept but flagged and logged.
  auto infos = savedata::LoadSlotInfos();
  EXPECT_EQ(infos.size(), 2u);
  EXPECT_FALSE(infos.at(1).Damaged);
  EXPECT_TRUE(infos.at(2).Damaged);
  EXPECT_TRUE(log.Contains("damaged save slot SavesDir/en/2.json: no such scene: nowhere "));
}

// With the game's own table: the scene must exist and find its script.
TEST_F(SceneManagerTest, CheckProgressAsksTheSceneTableAndTheScripts) {
  // The real table, so CheckProgress can ask real scenes for their scripts.
  scene::SetSceneFactoryForTest(nullptr);
  lib::MountDirectory("");
  struct Case {
    savedata::Progress p;
    const char* error;  // empty: passes
  };
  const std::vector<Case> cases = {
      {{"basic", "prologue"}, ""},
      {{"title", ""}, ""},
      {{"basic", "nope"},
       "failed to find resources of scene(basic nope): script not found: demo/scripts/prod/en/basic/nope.csv"},
      {{"nowhere", "1"}, "no such scene: nowhere 1"},
      {{"", ""}, "no such scene:  "},
  };
  for (const auto& c : cases) {
    auto st = scene::CheckProgress(c.p);
    // An empty string stands for success, so one comparison covers both outcomes.
    EXPECT_EQ(st ? "" : st.error().Text(), c.error) << c.p.SceneName << " " << c.p.SceneID;
  }
}

// With the shipped content: a slot that names a real scene but holds what
// that scene cannot use is refused, each kind of fault with its reason.
TEST_F(SceneManagerTest, CheckSlotRefusesWhatTheSceneCannotUse) {
  // CheckSlot needs the shipped catalogues, so the real table is used and resources are reset
  // first.
  scene::SetSceneFactoryForTest(nullptr);
  lib::MountDirectory("");
  game::resource::Reset();
  // New returns fresh game data and a status; the first day is built from it.
  auto [day, st] = savedata::New();
  ASSERT_TRUE(st);
  day.Progress = {"day", "1"};
  day.Backlog = std::vector<savedata::ScriptKey>{"main-0", "main-1", "main-2"};
  savedata::Data night = day;
  night.Progress = {"night", "1"};
  // A night backlog can hold misc keys, but a day's cannot (see "misc page in a day").
  night.Backlog = std::vector<savedata::ScriptKey>{"main-0", "misc-1"};
  night.Scolds["wrong_answer"] = 1;

  struct Case {
    const char* name;
    const savedata::Data* base;
    std::function<void(savedata::Data&)> change;
    std::string error;  // empty: playable
  };
  // Worked example for the long-name row: a 5000-character name is cut in the message to 37 'x'
  // plus "...".
  const std::string longName(5000, 'x');
  // Most rows change one thing in a playable base. "item twice" repeats the first shipped item,
  // "ipod". A leading zero or a sign in a day or night number is refused, though it may parse as a
  // number.
  const std::vector<Case> cases = {
      {"a day as saved", &day, [](savedata::Data&) {}, ""},
      {"a night as saved", &night, [](savedata::Data&) {}, ""},
      {"a story ignores its backlog's lines", &day, [](savedata::Data& d) { d.Progress = {"basic", "prologue"}; }, ""},
      {"no survivors", &day, [](savedata::Data& d) { d.Survivors.reset(); }, ""},
      {"null inventory", &day, [](savedata::Data& d) { d.Inventory.reset(); }, "no inventory"},
      {"empty inventory", &day, [](savedata::Data& d) { d.Inventory->clear(); }, "no inventory"},
      {"unknown item", &day, [](savedata::Data& d) { (*d.Inventory)[2].ID = "brick"; }, "unknown item \"brick\""},
      {"item twice", &day, [](savedata::Data& d) { d.Inventory->push_back((*d.Inventory)[0]); },
       "item \"ipod\" twice"},
      {"unknown survivor", &day, [](savedata::Data& d) { (*d.Survivors)[1].ID = "zed"; }, "unknown survivor \"zed\""},
      {"survivor twice", &day, [](savedata::Data& d) { d.Survivors->push_back((*d.Survivors)[1]); },
       "survivor \"moko\" twice"},
      {"another player character", &day, [](savedata::Data& d) { d.PlayerCharacter = "moko"; },
       "survivor \"rin\" has no place in the room"},
      {"unknown player character", &day, [](savedata::Data& d) { d.PlayerCharacter = "zed"; },
       "unknown player character \"zed\""},
      {"a very long name", &day, [&](savedata::Data& d) { d.PlayerCharacter = longName; },
       "unknown player character \"" + std::string(37, 'x') + "...\""},
      {"a known character of no catalogue", &day, [](savedata::Data& d) { d.KnownCharacters->push_back("zed"); },
       ""},
      {"gift for no survivor", &day, [](savedata::Data& d) { d.EffectInQueue = {"zed", 5}; },
       "gift for \"zed\", who is no survivor"},
      {"unknown scold", &night, [](savedata::Data& d) { d.Scolds["shouting"] = 0; }, "unknown scold \"shouting\""},
      {"backlog of an unknown page", &day,
       [](savedata::Data& d) { d.Backlog->push_back("side-3"); }, "invalid backlog key: side-3"},
      {"backlog without a page", &day, [](savedata::Data& d) { d.Backlog->push_back("7"); }, "invalid backlog key: 7"},
      {"backlog past the script", &day, [](savedata::Data& d) { d.Backlog->push_back("main-99999"); },
       "backlog key main-99999 names no line of day 1"},
      {"misc page in a day", &day, [](savedata::Data& d) { d.Backlog->push_back("misc-0"); },
       "backlog key misc-0 names no line of day 1"},
      {"night misc past its page", &night, [](savedata::Data& d) { d.Backlog->push_back("misc-99999"); },
       "backlog key misc-99999 names no line of night 1"},
      {"day number with zeros", &day, [](savedata::Data& d) { d.Progress.SceneID = "0001"; },
       "day number not as the game writes it: \"0001\""},
      {"day number with a sign", &night, [](savedata::Data& d) { d.Progress.SceneID = "+1"; },
       "night number not as the game writes it: \"+1\""},
      {"no such day", &day, [](savedata::Data& d) { d.Progress.SceneID = "99"; },
       "failed to find resources of scene(day 99): script not found: demo/scripts/prod/en/day99.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on a copy, so the bases stay as built.
    savedata::Data d = *c.base;
    c.change(d);
    auto checked = scene::CheckSlot(d);
    EXPECT_EQ(checked ? "" : checked.error().Text(), c.error);
  }
  // Keeps the shipped catalogues from reaching later tests.
  game::resource::Reset();
}

// A refused slot leaves the running game as it was: its scene, its data,
// never a new game in its place.
TEST_F(SceneManagerTest, UnplayableSlotIsRefusedAndTheGameGoesOn) {
  platform::InputSnapshot in;
  scene::SetSceneFactoryForTest(nullptr);
  lib::MountDirectory("");
  game::resource::Reset();
  auto& sm = start("title");
  savedata::Data empty = sm.SaveData;
  empty.Progress = {"day", "1"};
  // An empty inventory is saved on purpose; CheckSlot refuses it with "no inventory".
  empty.Inventory = std::vector<savedata::Item>{};
  ASSERT_TRUE(empty.Save(5));
  sm.SaveData.Chapter = "playing";
  auto slots = std::make_shared<scene::SlotList>();
  // Reread and then ReadAll fill the list, and slot 5 already shows as damaged.
  slots->Reread();
  slots->ReadAll();
  ASSERT_TRUE(slots->contains(5));
  EXPECT_TRUE(slots->at(5).Damaged);
  int load = 5, save = 0;
  // Only queues the load; it runs during the following updates.
  sm.HandleSaveRequests(load, save, slots);
  LogCapture log;
  // Three updates give the queued request time to run; the test expects the same outcome after all
  // of them.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Update(in));
  EXPECT_TRUE(log.Contains("failed to load slot 5: corrupt slot file SavesDir/en/5.json: no inventory"));
  EXPECT_EQ(sm.CurrentName(), "title");
  EXPECT_EQ(sm.SaveData.Chapter, "playing");
  // The menu's list is told through Notice that its load failed.
  EXPECT_EQ(slots->Notice, "load_failed");
  game::resource::Reset();
}

TEST_F(SceneManagerTest, MenuSaveInAPlainSceneStillWrites) {
  platform::InputSnapshot in;
  auto& sm = start("title");
  auto slots = std::make_shared<scene::SlotList>();
  int load = 0, save = 4;
  sm.HandleSaveRequests(load, save, slots);
  // HandleSaveRequests takes the request and zeroes the caller's slot number.
  EXPECT_EQ(save, 0);
  EXPECT_FALSE(fs::exists("SavesDir/en/4.json"));  // done between updates, not at once
  LogCapture log;
  ASSERT_TRUE(game.Update(in));
  // A plain scene logs that it cannot save, then writes the slot anyway.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"this scene is not compatible with save", "saved data to slot: 4"}));
  EXPECT_TRUE(fs::exists("SavesDir/en/4.json"));
  ASSERT_EQ(slots->size(), 1u);
  // The written slot is added to the menu's list with its version.
  EXPECT_EQ(slots->at(4).Version, "0.0.1");
  // Each request runs once.
  fs::remove("SavesDir/en/4.json");
  ASSERT_TRUE(game.Update(in));
  EXPECT_FALSE(fs::exists("SavesDir/en/4.json"));
}

// demoend is only Savable, so Save runs. basic is QuickSavable too, so QuickSave runs there and
// Save's count stays at 1.
TEST_F(SceneManagerTest, MenuSavePrefersQuickSaveThenSave) {
  platform::InputSnapshot in;
  auto& sm = start("demoend");
  auto slots = std::make_shared<scene::SlotList>();
  int load = 0, save = 1;
  sm.HandleSaveRequests(load, save, slots);
  ASSERT_TRUE(game.Update(in));
  EXPECT_EQ(counts.saves, 1);
  sm.GoTo("basic", "prologue");
  save = 2;
  sm.HandleSaveRequests(load, save, slots);
  ASSERT_TRUE(game.Update(in));
  EXPECT_EQ(counts.quickSaves, 1);
  EXPECT_EQ(counts.saves, 1);
  EXPECT_EQ(slots->size(), 2u);
}

TEST_F(SceneManagerTest, MenuLoadAndSaveOnOneUpdateBothRun) {
  platform::InputSnapshot in;
  auto& sm = start("title");
  writeSlot(6, "from6", "six");
  auto slots = std::make_shared<scene::SlotList>();
  int load = 6, save = 7;
  LogCapture log;
  // Both requests are taken at once and both run in the one update that follows.
  sm.HandleSaveRequests(load, save, slots);
  EXPECT_EQ(load, 0);
  EXPECT_EQ(save, 0);
  ASSERT_TRUE(game.Update(in));
  EXPECT_TRUE(log.Contains("loaded data from slot: 6"));
  EXPECT_TRUE(log.Contains("saved data to slot: 7"));
  EXPECT_EQ(sm.CurrentName(), "basic");
  EXPECT_EQ(sm.CurrentID(), "from6");
  EXPECT_EQ(slots->size(), 2u);
}

TEST_F(SceneManagerTest, FailedMenuLoadIsLoggedAndTheGameGoesOn) {
  platform::InputSnapshot in;
  auto& sm = start("title");
  writeSlot(1, "from1", "one");
  // Slot 2 is JSON but Survivors is a number, not a list; slot 9 has no file at all.
  testsupport::WriteTextFile("SavesDir/en/2.json", "{\"Chapter\":\"broken\",\"Survivors\":7}");
  auto before = sm.SaveData.Chapter;
  auto* scene = sm.Current();
  auto slots = std::make_shared<scene::SlotList>();
  slots->Reread();
  slots->ReadAll();
  for (int slot : {2, 9}) {
    int load = slot, save = 0;
    sm.HandleSaveRequests(load, save, slots);
    LogCapture log;
    ASSERT_TRUE(game.Update(in)) << slot;
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Contains("failed to load slot " + std::to_string(slot) + ": " +
                             (slot == 2 ? "corrupt slot file SavesDir/en/2.json: Survivors: want a list, found 7"
                                        : "open SavesDir/en/9.json: file does not exist")))
        << log.Lines()[0];
    EXPECT_EQ(sm.Current(), scene);
    EXPECT_EQ(sm.SaveData.Chapter, before);
    // The menu that asked says so, and its list shows the broken file as damaged.
    EXPECT_EQ(std::exchange(slots->Notice, ""), "load_failed");
    // The list still holds slots 1 and 2 after each failure; missing slot 9 is not added.
    ASSERT_EQ(slots->size(), 2u);
    EXPECT_FALSE(slots->at(1).Damaged);
    EXPECT_TRUE(slots->at(2).Damaged);
  }
}

TEST_F(SceneManagerTest, FailedMenuSaveIsLoggedAndTheGameGoesOn) {
  platform::InputSnapshot in;
  auto& sm = start("title");
  // A plain file where the folder should be makes the save fail at mkdir.
  testsupport::WriteTextFile("SavesDir", "not a folder");
  auto slots = std::make_shared<scene::SlotList>();
  int load = 0, save = 3;
  sm.HandleSaveRequests(load, save, slots);
  LogCapture log;
  ASSERT_TRUE(game.Update(in));
  EXPECT_TRUE(log.Contains("failed to save slot 3: mkdir SavesDir/en: Not a directory"));
  EXPECT_EQ(slots->Notice, "save_failed");
}

}  // namespace

// A scene that notes what it sees of the left button and, when told to,
// leaves for "title" on a press or a release.
struct WatchingScene : PlainScene {
  // The vector belongs to the test; the flags pick whether a press, a release, or neither makes
  // the scene leave.
  std::vector<platform::ButtonInput>* seen;
  bool leaveOnPress, leaveOnRelease;
  WatchingScene(std::vector<platform::ButtonInput>* s, bool onPress, bool onRelease)
      : seen(s), leaveOnPress(onPress), leaveOnRelease(onRelease) {}
  // The button is recorded before any leave, so the update that leaves is counted for this scene.
  util::Status Update(scene::Game& game, const game::frame::Frame& f) override {
    const auto& left = f.Input.left;
    seen->push_back(left);
    if ((leaveOnPress && left.pressed) || (leaveOnRelease && left.released)) game.SceneManager->GoTo("title", "");
    return {};
  }
};

// The press or release that ends one scene never acts in the next: a button
// that went down in the old scene is up for the new one until it is pressed
// again, while the platform's own snapshot keeps counting.
TEST_F(SceneManagerTest, APressBelongsToTheSceneItWasMadeIn) {
  // Worked example, "press": down goes true, true, false, true, false. Launch sees update 0's
  // press and leaves. Title then sees update 1 held but not pressed and update 2 with no release.
  // It sees update 3 pressed and update 4 released.
  platform::InputSnapshot in;
  struct Case {
    const char* name;
    bool onPress, onRelease;
    std::vector<bool> down;          // the button, update by update
    std::size_t leavesAfter;         // updates seen by the first scene
    std::vector<int> secondPressed;  // what the next scene sees: 1 pressed,
    std::vector<int> secondReleased; // 1 released, per update
  } cases[] = {
      // Left on the press: the hold and its release stay behind.
      {"press", true, false, {true, true, false, true, false}, 1, {0, 0, 1, 0}, {0, 0, 0, 1}},
      // Left on the release: nothing is left over.
      {"release", false, true, {true, false, true, false}, 2, {1, 0}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<platform::ButtonInput> first, second;
    scene::SetSceneFactoryForTest([&](const std::string& name, const std::string&) -> std::unique_ptr<scene::Scene> {
      if (name == "launch") return std::make_unique<WatchingScene>(&first, c.onPress, c.onRelease);
      if (name == "title") return std::make_unique<WatchingScene>(&second, false, false);
      return nullptr;
    });
    // A new Game per case, so it picks up this case's factory and starts again at launch.
    scene::Game g;  // its first update starts at "launch"
    in = {};
    for (bool down : c.down) {
      platform::RawInput raw;
      raw.leftDown = down;
      in = platform::NextSnapshot(in, raw);
      ASSERT_TRUE(g.Update(in));
    }
    EXPECT_EQ(first.size(), c.leavesAfter);
    ASSERT_EQ(second.size(), c.secondPressed.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
      EXPECT_EQ(second[i].pressed, c.secondPressed[i] == 1) << "update " << i;
      EXPECT_EQ(second[i].released, c.secondReleased[i] == 1) << "update " << i;
    }
  }
}

// A log file that cannot be written is shown to the player for a while,
// and again when a new problem comes up.
TEST_F(SceneManagerTest, ALogFileThatCannotBeWrittenIsShownForAWhile) {
  platform::InputSnapshot in;
  auto& sm = start("title");
  ASSERT_TRUE(game.Update(in));
  EXPECT_FALSE(sm.Notice.IsShown());

  // A folder named main.log makes opening the log file fail.
  fs::create_directory("main.log");
  ASSERT_FALSE(util::log::OpenFile("main.log"));
  // The notice stays up for exactly kShownFor updates and is gone on the one after.
  for (int i = 0; i < scene::Notice::kShownFor; ++i) {
    ASSERT_TRUE(game.Update(in));
    ASSERT_TRUE(sm.Notice.IsShown()) << "update " << i;
  }
  ASSERT_TRUE(game.Update(in));
  EXPECT_FALSE(sm.Notice.IsShown());

  // A second, different failure brings the notice back at once.
  ASSERT_FALSE(util::log::OpenFile("main.log/inside/main.log"));
  ASSERT_TRUE(game.Update(in));
  EXPECT_TRUE(sm.Notice.IsShown());
  // Closes the log so later tests do not share it.
  util::log::Close();
}

// Live reload through the scene manager: a script of the current scene that
// loads builds the scene again from its quick save; one that fails leaves
// the scene and the text in use as they were, and says why as lint would.
TEST_F(SceneManagerTest, LiveReloadRebuildsTheSceneOrKeepsItOnAFailure) {
  auto& sm = start("basic", "x");
  // Written behind the mount's back: the reload itself must forget what it read.
  const fs::path script = dir.Path("scripts/prod/en/basic/x.csv");
  auto write = [&](const char* text) {
    fs::create_directories(script.parent_path());
    std::ofstream(script) << text;
  };
  write("m,first\ngoto,title\n");
  // Apply is driven by hand with the list of changed paths.
  game::scene::LiveReload reload(nullptr);
  scene::Scene* before = sm.Current();
  {
    LogCapture log;
    // The path is given relative to the tree, and the log names it with the demo/ prefix.
    reload.Apply(sm, {"scripts/prod/en/basic/x.csv"});
    EXPECT_TRUE(log.Contains("reloaded demo/scripts/prod/en/basic/x.csv"));
  }
  EXPECT_NE(sm.Current(), before);
  EXPECT_EQ(sm.CurrentName(), "basic");
  EXPECT_EQ(sm.CurrentID(), "x");
  EXPECT_EQ(counts.quickSaves, 1);  // its position went into the save data first
  EXPECT_EQ(sm.SaveData.Backlog, (std::vector<savedata::ScriptKey>{"main-0", "main-4"}));

  // "skt" is not a basic command, so this script fails to load.
  write("skt,1\n");
  before = sm.Current();
  const std::string want =
      "reload failed: en: failed to load script(basic x): failed to find basic script: unknown basic command: skt";
  {
    LogCapture log;
    reload.Apply(sm, {"scripts/prod/en/basic/x.csv"});
    EXPECT_TRUE(log.Contains(want));
  }
  EXPECT_EQ(sm.Current(), before);
  // The failure is kept in DebugPrint.Errors as well as logged.
  EXPECT_EQ(sm.DebugPrint.Errors, std::vector<std::string>{want});
  EXPECT_EQ(*lib::ReadFile("scripts/prod/en/basic/x.csv"), "m,first\ngoto,title\n");  // the text in use stays

  // Fixed: the error goes away. A file no scene of the moment uses changes nothing.
  write("m,second\ngoto,title\n");
  // A reload that succeeds clears the earlier error.
  reload.Apply(sm, {"scripts/prod/en/basic/x.csv"});
  EXPECT_TRUE(sm.DebugPrint.Errors.empty());
  before = sm.Current();
  // A Japanese script and initial.json both classify as Unused for English basic x, so nothing is
  // rebuilt.
  reload.Apply(sm, {"scripts/prod/ja/basic/x.csv", "data/initial.json"});
  EXPECT_EQ(sm.Current(), before);

  // A picture that would not decode, or is gone, leaves the scene as it is.
  const fs::path picture = dir.Path("images/x.png");
  fs::create_directories(picture.parent_path());
  std::ofstream(picture) << "not a picture";
  // A picture that fails to decode leaves the scene alone and adds one error that names the file.
  reload.Apply(sm, {"images/x.png"});
  EXPECT_EQ(sm.Current(), before);
  ASSERT_EQ(sm.DebugPrint.Errors.size(), 1u);
  EXPECT_TRUE(sm.DebugPrint.Errors[0].starts_with("reload failed: en: failed to decode demo/images/x.png: "))
      << sm.DebugPrint.Errors[0];
  fs::remove(picture);
  // Once the picture is removed, the single error is replaced, not added to.
  reload.Apply(sm, {"images/x.png"});
  EXPECT_EQ(sm.Current(), before);
  EXPECT_EQ(sm.DebugPrint.Errors, std::vector<std::string>{"reload failed: en: demo/images/x.png was removed"});
}

// The digest follows what decides the game's future, and nothing else.
TEST_F(SceneManagerTest, DigestFollowsSaveDataSceneAndRandomState) {
  auto& sm = start("title");
  // A fixed seed makes the random part of the digest the same on each run.
  util::SeedRandom(5);
  const std::string base = sm.Digest();
  // The digest is a 16-character string.
  EXPECT_EQ(base.size(), 16u);
  EXPECT_EQ(sm.Digest(), base);  // asking does not change it

  // Setting SavedAt must not change the digest.
  sm.SaveData.SavedAt = savedata::Time{1700000000, 5, 3600};
  EXPECT_EQ(sm.Digest(), base) << "the save time of a loaded slot is no part of play";

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"save data", [&] { sm.SaveData.Chapter = "9"; }},
      {"random state", [] { (void)util::Random()(); }},
      {"scene", [&] { sm.GoTo("launch", ""); }},
  };
  // The changes pile up, and each one must produce a digest not seen before.
  std::set<std::string> seen{base};
  for (const auto& c : cases) {
    c.change();
    EXPECT_TRUE(seen.insert(sm.Digest()).second) << c.what;
  }
}
