// The two ending scenes through the real scene table and scene manager: the
// save offer, a save from the demo end, the roll run with a held button,
// the fresh game at the preface, and the exhibition end card in every
// language.
#include "game/scene/demoend.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/scene/exhibitionend.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/app.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace scene = game::scene;
namespace settings = game::settings;
namespace fs = std::filesystem;

namespace {

const char* kLangs[] = {"en", "ja", "zh-cn", "zh-tw"};

class EndScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.ShippedImages();
    dir.Beeps({"ui_hover", "ui_submit", "survivor_voice"});
    for (const char* lang : kLangs) {
      for (const char* file : {"ui.csv", "staffs.csv"}) dir.ShippedScript(lang, file);
      dir.MinimalDemo(lang);
    }
    useLanguage("en");
    platform::Window().monitorWidth = 1920;
    game::resource::Reset();
  }
  void TearDown() override {
    game::resource::Reset();
    util::ResetUIText();
  }

  void useLanguage(const char* lang, const char* res = "1920x1080") {
    settings::Current = settings::getDefaultSettings();
    settings::Current.Fullscreen = false;
    settings::Current.WindowedResolution = settings::Current.Resolution = res;
    settings::Current.Lang = lang;
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText(lang));
    game::resource::Reset();
  }

  // One update with the cursor at (x, y) screen pixels.
  void step(int x = 0, int y = 0, bool released = false, bool held = false, bool enter = false) {
    auto in = released ? testsupport::Release(x, y) : held ? testsupport::Held(x, y) : testsupport::At(x, y);
    if (enter) in = testsupport::Key(platform::Key::Enter, 1, in);
    auto st = game.Update(in);
    ASSERT_TRUE(st) << st.error().Text();
  }
  // One update with the cursor on the centre of a box of the 960-unit grid.
  void step(const game::layout::Box& b, bool released = false) {
    auto [x, y] = testsupport::Centre(b);
    step(x, y, released);
  }
  // Starts `name` the way a night's go-to does: the progress names it.
  void start(const std::string& name) {
    step();
    game.SceneManager->SaveData.Progress = {name, ""};
    game.SceneManager->SaveData.Chapter = "1";
    game.SceneManager->GoTo(name, "");
  }
  const std::string& current() { return game.SceneManager->CurrentName(); }
  scene::DemoEnd& demoEnd() { return dynamic_cast<scene::DemoEnd&>(*game.SceneManager->Current()); }
  // The game logo drawn by the roll (460x160), if any.
  int logosDrawn(int w = 1920, int h = 1080) {
    testsupport::RecordingScreen screen(w, h);
    game.Draw(screen);
    int n = 0;
    for (const auto& c : screen.images) n += c.src.w == 460 && c.src.h == 160;
    return n;
  }

  testsupport::MountedDir dir;  // also the working folder
  testsupport::ScopedEnv debug{"DEBUG", nullptr};
  scene::Game game;
};

const game::layout::Box kYes = game::layout::ConfirmOptions().at("yes");
const game::layout::Box kNo = game::layout::ConfirmOptions().at("no");
const game::layout::Box kFirstSlot = game::layout::MenuSlots()[0];

TEST_F(EndScenesTest, NoStartsTheRollAtOnce) {
  start("demoend");
  step();  // the scene's first update: the offer
  ASSERT_TRUE(demoEnd().State().Confirm);
  EXPECT_EQ(logosDrawn(), 0);
  step(kNo, true);
  EXPECT_FALSE(demoEnd().State().Confirm);
  step();
  EXPECT_EQ(demoEnd().State().Tick.Elapsed(), 1);
  EXPECT_EQ(logosDrawn(), 2);
}

TEST_F(EndScenesTest, YesShowsTheSavePageFirstAndSavesTheFinishedGame) {
  start("demoend");
  step();
  step(kYes, true);
  EXPECT_EQ(demoEnd().State().Menu.Mode, game::menustate::MenuMode::Save);
  step(kFirstSlot);  // the window's first update
  ASSERT_TRUE(demoEnd().Drawer()->MenuDrawer());
  EXPECT_EQ(logosDrawn(), 0);
  step(kFirstSlot, true);  // slot 1
  step();                // the save runs between two updates
  auto slots = game::savedata::LoadSlotInfos();
  ASSERT_EQ(slots.count(1), 1u);
  EXPECT_EQ(slots.at(1).Progress, (game::savedata::Progress{"demoend", ""}));
  EXPECT_EQ(demoEnd().State().Menu.Slots->count(1), 1u);  // the page shows the new save
  EXPECT_EQ(demoEnd().State().Tick.Elapsed(), 0);
  step(10, 10, true);  // outside the panel closes the window
  step();
  EXPECT_EQ(demoEnd().State().Tick.Elapsed(), 1);
  EXPECT_FALSE(demoEnd().Drawer()->MenuDrawer());
  EXPECT_EQ(logosDrawn(), 2);
}

TEST_F(EndScenesTest, HeldButtonReachesThePromptAndEndsInAFreshGame) {
  start("demoend");
  step();
  step(kNo, true);
  for (int i = 0; i < 327; ++i) step(0, 0, false, true);
  ASSERT_EQ(current(), "demoend");
  EXPECT_TRUE(game::drawer::LayOutCreditsRoll(demoEnd().State().Tick.Elapsed(), {}, "").ShowPrompt);
  step(0, 0, false, true);
  EXPECT_EQ(current(), "preface");
  EXPECT_EQ(game.SceneManager->SaveData.Progress, (game::savedata::Progress{"basic", "prologue"}));
  EXPECT_EQ(game.SceneManager->SaveData.Chapter, "prologue");
}

TEST_F(EndScenesTest, RollRunsInEveryLanguageAndResolution) {
  for (const char* lang : kLangs)
    for (const char* res : {"1280x720", "1920x1080", "2560x1440"}) {
      SCOPED_TRACE(std::string(lang) + " " + res);
      useLanguage(lang, res);
      start("demoend");
      step();
      step(kNo, true);
      ASSERT_FALSE(demoEnd().State().Confirm);
      step();
      EXPECT_FALSE(demoEnd().Drawer()->Staffs().empty());
      EXPECT_EQ(logosDrawn(settings::Width(res), settings::Height(res)), 2);
    }
}

TEST_F(EndScenesTest, MissingCreditsFileEndsTheFirstUpdate) {
  platform::InputSnapshot in;
  dir.Remove("scripts/prod/en/staffs.csv");
  start("demoend");
  in = {};
  auto st = game.Update(in);
  ASSERT_FALSE(st);
  EXPECT_TRUE(st.error().Text().starts_with("failed to open staffs.csv: ")) << st.error().Text();
}

TEST_F(EndScenesTest, ExhibitionEndCardInEveryLanguage) {
  for (const char* lang : kLangs) {
    SCOPED_TRACE(lang);
    useLanguage(lang, "1280x720");
    start("exhibitionend");
    step();
    auto& end = dynamic_cast<scene::ExhibitionEnd&>(*game.SceneManager->Current());
    ASSERT_FALSE(end.Card().Empty());
    EXPECT_NE(end.Card().Frames()[0].filename.find(std::string("endcard/") + lang + "/"), std::string::npos)
        << end.Card().Frames()[0].filename;
    // The 1920-wide card fills the 1280-wide screen.
    testsupport::RecordingScreen screen(1280, 720);
    game.Draw(screen);
    ASSERT_FALSE(screen.images.empty());
    EXPECT_EQ(screen.images[0].src.w, 1920);
    EXPECT_DOUBLE_EQ(screen.images[0].opts.geo.sx, 1280.0 / 1920);
    for (int i = 0; i < 20; ++i) step(0, 0, false, true);  // holding is no press
    EXPECT_EQ(current(), "exhibitionend");
    step(0, 0, false, false, true);  // Enter
    EXPECT_EQ(current(), "preface");
    EXPECT_EQ(game.SceneManager->SaveData.Chapter, "prologue");
  }
}

TEST_F(EndScenesTest, ExhibitionEndCardFallsBackToEnglish) {
  useLanguage("zh-tw");
  start("exhibitionend");  // the card loads on the scene's first update
  dir.Remove("images");
  dir.Link(fs::path(YORIE_SOURCE_DIR) / "assets/demo/images/exhibitionend/endcard/en", "images/exhibitionend/endcard/en");
  EXPECT_EQ(scene::ExhibitionEndCardDir("en"), "images/exhibitionend/endcard/en");
  EXPECT_EQ(scene::ExhibitionEndCardDir("zh-tw"), "images/exhibitionend/endcard/en");
  step();
  auto& end = dynamic_cast<scene::ExhibitionEnd&>(*game.SceneManager->Current());
  ASSERT_FALSE(end.Card().Empty());
  EXPECT_NE(end.Card().Frames()[0].filename.find("endcard/en/"), std::string::npos);
}

}  // namespace
