// The front-end scenes driven through the real scene manager: language
// menu, preface, intro and title, on the shipped pictures and UI texts.
#include <filesystem>

#include <gtest/gtest.h>

#include "game/layout/title/title.h"
#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/scene/intro.h"
#include "game/scene/launch.h"
#include "game/scene/preface.h"
#include "game/scene/title.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/app.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace scene = game::scene;
namespace settings = game::settings;
namespace fs = std::filesystem;

namespace {

struct PlainScene : scene::Scene {
  util::Status Update(scene::Game&, const game::frame::Frame&) override { return {}; }
  void Draw(platform::Screen&) override {}
};

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.ShippedImages();
    dir.Beeps({"ui_hover", "ui_submit", "survivor_voice"});
    for (const char* lang : {"en", "ja"}) {
      dir.ShippedUIText(lang);
      dir.MinimalDemo(lang);
    }

    // The real table for the front end; the story scene is someone else's.
    scene::SetSceneFactoryForTest([](const std::string& name, const std::string&) -> std::unique_ptr<scene::Scene> {
      if (name == "launch") return std::make_unique<scene::Launch>();
      if (name == "preface") return std::make_unique<scene::Preface>();
      if (name == "intro") return std::make_unique<scene::Intro>();
      if (name == "title") return std::make_unique<scene::Title>();
      if (name == "basic" || name == "day") return std::make_unique<PlainScene>();
      return nullptr;
    });
    settings::Current = settings::getDefaultSettings();
    settings::Current.Fullscreen = false;
    settings::Current.WindowedResolution = settings::Current.Resolution = "1920x1080";
    settings::Current.Lang = "en";
    platform::Window().monitorWidth = 1920;
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
    game::resource::Reset();
    platform::SetEventListener([this](const std::string& e) { events.push_back(e); });
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
    scene::SetSceneFactoryForTest(nullptr);
    game::resource::Reset();
    util::ResetUIText();
  }

  // One update with the cursor at (x, y) screen pixels.
  void step(int x, int y, bool released = false, platform::Key key = platform::Key::Count) {
    auto in = released ? testsupport::Release(x, y) : testsupport::At(x, y);
    if (key != platform::Key::Count) in = testsupport::Key(key, 1, in);
    auto st = game.Update(in);
    ASSERT_TRUE(st) << st.error().Text();
  }
  void idle(int n, int x = 0, int y = 0) {
    for (int i = 0; i < n; ++i) step(x, y);
  }
  const std::string& current() { return game.SceneManager->CurrentName(); }
  template <typename T>
  T& sceneAs() {
    auto* s = dynamic_cast<T*>(game.SceneManager->Current());
    if (!s) throw std::runtime_error("the current scene is " + current());
    return *s;
  }
  int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  void goTo(const std::string& name) {
    step(0, 0);
    game.SceneManager->GoTo(name, "");
  }

  testsupport::MountedDir dir;  // also the working folder
  testsupport::ScopedEnv debug{"DEBUG", nullptr};
  scene::Game game;
  std::vector<std::string> events;
};

// Centre of the i-th language button, in screen pixels.
int langX() { return testsupport::Centre(game::layout::title::LanguageBox(0)).first; }
int langY(int i) { return testsupport::Centre(game::layout::title::LanguageBox(i)).second; }
// Centre of a button of the confirmation dialog, and of the menu's second slot row.
std::pair<int, int> option(const char* name) { return testsupport::Centre(game::layout::ConfirmOptions().at(name)); }
std::pair<int, int> secondSlot() { return testsupport::Centre(game::layout::MenuSlots()[1]); }

TEST_F(FrontendTest, LaunchPressOutsideSelectsNothing) {
  step(10, 10);
  ASSERT_EQ(current(), "launch");
  step(10, 10, true);
  idle(20);
  EXPECT_EQ(current(), "launch");
  EXPECT_EQ(sceneAs<scene::Launch>().State().SelectedLanguage, "");
  EXPECT_EQ(settings::Current.Lang, "");
  EXPECT_FALSE(fs::exists("settings.json"));  // the choice is stored with the next settings change
}

TEST_F(FrontendTest, LaunchAnyKeyOverAButtonChoosesIt) {
  struct Case {
    const char* name;
    bool release;
    platform::Key key;
    int button;
    const char* lang;
  } cases[] = {
      {"click", true, platform::Key::Count, 1, "en"},
      {"enter", false, platform::Key::Enter, 0, "ja"},
      {"z", false, platform::Key::Z, 0, "ja"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    game.SceneManager.reset();
    step(0, 0);
    step(langX(), langY(tc.button), tc.release, tc.key);
    EXPECT_EQ(sceneAs<scene::Launch>().State().SelectedLanguage, tc.lang);
    EXPECT_EQ(settings::Current.Lang, tc.lang);
    idle(8, langX(), langY(tc.button));
    EXPECT_EQ(current(), "launch");
    step(langX(), langY(tc.button));  // the tenth update after the choice
    EXPECT_EQ(current(), "preface");
  }
}

TEST_F(FrontendTest, LaunchButtonEdgesAndSounds) {
  step(0, 0);
  // Left/top edges belong to the box, one pixel further out does not.
  const auto ja = game::layout::title::LanguageBox(0);
  step(ja.Left.ToInt(), ja.Top.ToInt());
  EXPECT_EQ(sceneAs<scene::Launch>().Drawer()->Hovered().name, "ja");
  step(ja.Left.ToInt() - 1, ja.Top.ToInt());
  EXPECT_EQ(sceneAs<scene::Launch>().Drawer()->Hovered().name, "");
  EXPECT_EQ(count("fx ui_hover"), 1);
  idle(3, langX(), langY(0));  // back onto ja: a new hover
  idle(3, langX(), langY(1));
  idle(3, 0, 0);
  EXPECT_EQ(count("fx ui_hover"), 3);
  step(langX(), langY(2), true);
  EXPECT_EQ(count("fx ui_submit"), 0);
  step(langX(), langY(2));
  EXPECT_EQ(count("fx ui_submit"), 1);
  idle(3, langX(), langY(2));
  EXPECT_EQ(count("fx ui_submit"), 1);
}

TEST_F(FrontendTest, PrefaceStepsAndTextTiming) {
  goTo("preface");  // made during the launch's update: the scene's update 0
  testsupport::RecordingScreen screen;
  auto drawn = [&] {
    screen.Clear({});
    game.Draw(screen);
    return screen.images.size();
  };
  size_t cursorOnly = drawn();
  step(0, 0);
  EXPECT_EQ(count("music play preface.noise"), 1);
  step(0, 0);
  EXPECT_EQ(drawn(), cursorOnly);
  step(0, 0);  // the fourth update counting the one that made the scene
  EXPECT_GT(drawn(), cursorOnly);

  // Warning -> developer logo -> publisher logo -> intro.
  const char* wantScene[] = {"preface", "preface", "intro"};
  for (int press = 0; press < 3; ++press) {
    step(0, 0, true);
    EXPECT_EQ(current(), wantScene[press]);
    if (press == 1) {
      EXPECT_EQ(sceneAs<scene::Preface>().State().CurrentLogoIndex, 1);
    }
  }
}

TEST_F(FrontendTest, PrefaceLogoScaleAndCentre) {
  struct Case {
    const char* res;
    double scale;
  } cases[] = {{"1280x720", 4.0 / 3}, {"1920x1080", 2}, {"2560x1440", 8.0 / 3}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.res);
    settings::Current.WindowedResolution = tc.res;
    goTo("preface");
    step(0, 0, true);  // to the logos
    idle(3);
    int w = settings::Width(tc.res), h = settings::Height(tc.res);
    testsupport::RecordingScreen screen(w, h);
    game.Draw(screen);
    // Background first, then the logo.
    ASSERT_GE(screen.images.size(), 2u);
    const auto& logo = screen.images[1];
    EXPECT_DOUBLE_EQ(logo.opts.geo.sx, tc.scale);
    int lw = static_cast<int>(logo.src.w * w / 960.0), lh = static_cast<int>(logo.src.h * w / 960.0);
    EXPECT_DOUBLE_EQ(logo.opts.geo.tx, (w - lw) / 2);
    EXPECT_DOUBLE_EQ(logo.opts.geo.ty, (h - lh) / 2);
  }
}

TEST_F(FrontendTest, IntroSkipsOnlyWithASaveSlot) {
  goTo("intro");
  idle(5);
  step(0, 0, true);
  step(0, 0, false, platform::Key::Enter);
  EXPECT_EQ(current(), "intro");

  game::savedata::Data d = game.SceneManager->SaveData;
  ASSERT_TRUE(d.Save(7));
  goTo("intro");
  idle(2);
  step(0, 0, true);
  EXPECT_EQ(current(), "title");
}

TEST_F(FrontendTest, IntroRunsItsFramesAndCaptions) {
  goTo("intro");
  auto& intro = sceneAs<scene::Intro>();
  idle(31);
  EXPECT_EQ(intro.State().FrameTick.phase, 0);
  EXPECT_EQ(intro.State().ShownMsg, "");
  step(0, 0);  // update 32: the first letter of frame 0
  EXPECT_EQ(intro.State().ShownMsg, "I");
  step(0, 0);  // the blip follows the letter interval of the drawer's own count
  int voices = count("fx survivor_voice");
  EXPECT_EQ(voices, 1);
  idle(240 - 33);
  EXPECT_EQ(intro.State().FrameTick.phase, 1);
  idle(25);
  EXPECT_EQ(intro.State().ShownMsg, "");  // frame 1's caption starts 25 updates in
  idle(2);
  EXPECT_FALSE(intro.State().ShownMsg.empty());
  idle(222 - 27 + 1);
  EXPECT_EQ(intro.State().FrameTick.phase, 2);
  EXPECT_EQ(intro.State().ShownMsg, "");
  voices = count("fx survivor_voice");
  idle(100);
  EXPECT_EQ(count("fx survivor_voice"), voices);
  idle(840 - 240 - 222 - 100 - 2);
  EXPECT_EQ(current(), "intro");
  step(0, 0);  // update 840
  EXPECT_EQ(current(), "title");
}

TEST_F(FrontendTest, IntroSlidingFrame) {
  goTo("intro");
  idle(240 + 222);  // frame 2 begins
  auto& intro = sceneAs<scene::Intro>();
  ASSERT_EQ(intro.State().FrameTick.phase, 2);
  testsupport::RecordingScreen screen;
  auto pictures = [&] {
    screen.Clear({});
    game.Draw(screen);
    std::vector<testsupport::RecordingScreen::ImageCall> out;
    for (const auto& c : screen.images)
      if (c.src.w == 320) out.push_back(c);  // the cursor is not a picture
    return out;
  };
  idle(4);  // count 4: below the delay of 5, black only
  EXPECT_TRUE(pictures().empty());
  EXPECT_EQ(screen.fills.at(0).w, 1920);
  idle(21);  // count 25: "3-1" halfway down from 20 units above
  auto p = pictures();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_DOUBLE_EQ(p[0].opts.geo.sx, 6);
  EXPECT_DOUBLE_EQ(p[0].opts.geo.ty, -10 * 6);
  idle(50);  // count 75: "3-1" in place, "3-2" halfway up from 10 units below
  p = pictures();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_DOUBLE_EQ(p[0].opts.geo.ty, 0);
  EXPECT_DOUBLE_EQ(p[1].opts.geo.ty, 5 * 6);
}

TEST_F(FrontendTest, IntroLettersAreSlowerOutsideEnglish) {
  settings::Current.Lang = "ja";
  ASSERT_TRUE(util::LoadUIText("ja"));
  goTo("intro");
  auto& intro = sceneAs<scene::Intro>();
  idle(33);
  EXPECT_EQ(intro.State().ShownMsg, "");
  step(0, 0);
  EXPECT_FALSE(intro.State().ShownMsg.empty());
  EXPECT_EQ(intro.State().TicksPerLetter(), 4);
}

// The centre of a title command's box.
std::pair<int, int> itemAt(const std::string& item) {
  auto b = game::layout::title::LaunchMenu()[item];
  return {b.Cx(), b.Cy()};
}

TEST_F(FrontendTest, TitleHoverActions) {
  goTo("title");
  struct Case {
    const char* item;
    std::vector<std::string> acts;
  } cases[] = {
      {"start", {"default", "shut-normal"}},
      {"continue", {"default", "shut-normal"}},
      {"settings", {"default", "shut-normal"}},
      {"exit", {"default", "sigh"}},
      {"", {"default"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.item);
    auto [x, y] = *tc.item ? itemAt(tc.item) : std::pair{5, 5};
    step(x, y);
    EXPECT_EQ(sceneAs<scene::Title>().Drawer()->Acts(), tc.acts);
  }
  EXPECT_EQ(count("music play title.title"), 1);
}

TEST_F(FrontendTest, TitleConfirmationBlocksTheCommands) {
  goTo("title");
  auto [sx, sy] = itemAt("start");
  step(sx, sy);
  step(sx, sy, true);
  auto& title = sceneAs<scene::Title>();
  ASSERT_TRUE(title.State().Confirm);
  EXPECT_EQ(title.State().Confirm->ID, "newgame");
  auto [cx, cy] = itemAt("continue");
  auto [ex, ey] = itemAt("exit");
  step(ex, ey);
  EXPECT_EQ(title.Drawer()->Acts(), (std::vector<std::string>{"default", "shut-normal"}));
  step(cx, cy, true);  // inside the dialog, on no button
  EXPECT_EQ(title.State().Menu.Mode, game::menustate::MenuMode::Closed);
  ASSERT_TRUE(title.State().Confirm);
  auto [nx, ny] = option("no");
  step(nx, ny, true);
  EXPECT_FALSE(title.State().Confirm);
  EXPECT_EQ(title.State().SelectedItem, "");
  step(sx, sy, true);
  auto [yx, yy] = option("yes");
  step(yx, yy);
  step(yx, yy, true);
  EXPECT_EQ(current(), "basic");
  EXPECT_EQ(game.SceneManager->CurrentID(), "prologue");
  EXPECT_EQ(game.SceneManager->SaveData.Progress, (game::savedata::Progress{"basic", "prologue"}));
}

// The quit is handed up to the frame loop, which ends the run; nothing ends
// the process from inside the scene.
TEST_F(FrontendTest, TitleQuitIsHandedUpToTheFrameLoop) {
  testsupport::ExitTrap trap;  // an exit from inside the update throws out of the test
  testsupport::LogCapture log;
  goTo("title");
  auto [ex, ey] = itemAt("exit");
  step(ex, ey, true);
  auto [yx, yy] = option("yes");
  step(yx, yy);
  EXPECT_FALSE(game.QuitRequested());
  step(yx, yy, true);
  EXPECT_TRUE(game.QuitRequested());
  EXPECT_TRUE(log.Contains("game exited by player"));
  EXPECT_EQ(current(), "title");
  // A loop that plays on starts the game again (the replay tool's monkey):
  // the next update does not ask to end.
  game.SceneManager.reset();
  step(0, 0);
  EXPECT_FALSE(game.QuitRequested());
  EXPECT_EQ(current(), "launch");
}

TEST_F(FrontendTest, TitleContinueLoadsASlot) {
  step(0, 0);
  game::savedata::Data d = game.SceneManager->SaveData;
  d.Progress = {"day", "1"};
  ASSERT_TRUE(d.Save(2));
  game.SceneManager->GoTo("title", "");
  auto [cx, cy] = itemAt("continue");
  step(cx, cy, true);
  auto& title = sceneAs<scene::Title>();
  EXPECT_EQ(title.State().Menu.Mode, game::menustate::MenuMode::Load);
  ASSERT_TRUE(title.State().Menu.Slots);
  EXPECT_EQ(title.State().Menu.Slots->count(2), 1u);
  auto [rx, ry] = secondSlot();
  step(rx, ry);
  step(rx, ry, true);
  EXPECT_EQ(current(), "title");  // the load runs between updates
  step(0, 0);
  EXPECT_EQ(current(), "day");
  EXPECT_EQ(game.SceneManager->CurrentID(), "1");
}

TEST_F(FrontendTest, TitleBoxesFollowTheTextWidth) {
  // "New Game" is 8 columns: 36 * 8 / 2 = 144 pixels at 1920x1080.
  auto boxes = game::layout::title::LaunchMenu();
  int wStart = 36 * 8 / 2;
  EXPECT_EQ(boxes["start"], (game::layout::title::Box{610, 404, 610 + wStart, 440}));
  EXPECT_EQ(boxes["continue"].Left, 685 + wStart);
  util::ResetUIText();
  ASSERT_TRUE(util::LoadUIText("ja"));
  auto ja = game::layout::title::LaunchMenu();
  EXPECT_GT(ja["continue"].Left - 685, 0);
  settings::Current.Resolution = "1280x720";
  EXPECT_EQ(game::layout::title::Title(), (game::layout::title::Box{50, 266, 280, 346}));
  EXPECT_EQ(game::layout::title::LaunchMenu()["settings"].Top, 316);
}

}  // namespace
