// The day state on small scripts over the shipped English catalogues, at
// 1920x1080 (two screen pixels a logical unit): loading, the update order,
// command effects, timers, the dialogue reveal, input, the history window,
// selects and picks.
#include "game/state/day/day.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "game/layout/day/layout.h"
#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "lib/fs.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/day.h"
#include "support/input.h"

namespace script = game::script;
using game::state::Day;
using platform::InputSnapshot;
using platform::Key;

namespace {

using testsupport::At;
using testsupport::Held;
using testsupport::Press;
using testsupport::Release;

// A neutral place: the dialogue box, clear of every button and figure.
constexpr int kX = 960, kY = 900;
InputSnapshot idle() { return At(kX, kY); }
InputSnapshot click() { return Release(kX, kY); }
InputSnapshot key(Key k, int duration = 1) { return testsupport::Key(k, duration, idle()); }
InputSnapshot wheel(double dy) { return testsupport::Wheel(dy, idle()); }

// The buttons the day answers: the header's, the footer's and the dialog's.
game::layout::Box nav(const std::string& name) { return game::layout::HeaderNavs().at(name); }
game::layout::Box footer(const std::string& name) {
  for (const auto& icon : game::layout::FooterIcons())
    if (icon.Name == name) return icon.Box;
  ADD_FAILURE() << "no footer icon " << name;
  return {};
}
game::layout::Box dialog(const std::string& name) { return game::layout::ConfirmOptions().at(name); }
// Moko's figure and a point on the peanuts 10 pixels from their corner, as
// the shipped catalogues place them.
game::layout::Box moko() { return game::resource::GetFace("moko").Position; }
std::pair<int, int> onPeanuts() {
  const auto& b = game::resource::GetItem("peanuts").Position;
  return testsupport::OnScreen(b.Left + 5, b.Top + 5);
}

class DayStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    game::settings::Current.Resolution = "1920x1080";
    lib::MountDirectory("");
    ASSERT_TRUE(game::resource::Load("en"));
  }
  static void TearDownTestSuite() { game::resource::Reset(); }

  static game::savedata::Data newData() { return testsupport::DayNewGame(); }

  void write(const std::string& csv) { dir_.Text("scripts/prod/en/day1.csv", csv); }
  Day load(const std::string& csv, const game::savedata::Data& data = newData()) {
    write(csv);
    Day d;
    auto st = d.Load(data);
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return d;
  }
  static void step(Day& d, int n = 1, InputSnapshot in = idle()) {
    for (int i = 0; i < n; ++i) {
      auto st = d.Update(testsupport::FrameOf(in));
      ASSERT_TRUE(st) << st.error().Text();
    }
  }
  // The date card: a click, then five updates of fade.
  static void startDay(Day& d) {
    step(d, 1, click());
    step(d, 5);
    ASSERT_FALSE(d.IsIntro);
  }
  // Clicks until the line says `text` (at most 40 clicks).
  static void clickTo(Day& d, const std::string& text) {
    for (int i = 0; i < 40; ++i) {
      const auto* say = d.Scripter.CurrentSay();
      if (say && say->Statement == text) return;
      step(d, 1, click());
    }
    FAIL() << "never reached: " << text;
  }
  static std::string said(const Day& d) {
    const auto* say = d.Scripter.CurrentSay();
    return say ? say->Statement : "";
  }
  static int appeal(const Day& d, const std::string& id) { return d.GetSurvivor(id)->Appeal; }

  // Waits for the prompt, picks the peanuts up, drags them onto Moko and
  // drops them there.
  static void dropPeanutsOnMoko(Day& d) {
    auto [px, py] = onPeanuts();
    step(d, 40, At(px, py));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
    step(d, 1, Press(px, py));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Dragging);
    auto [mx, my] = testsupport::Centre(moko());
    step(d, 3, Held(mx, my));
    step(d, 1, Release(mx, my));
  }

  testsupport::MountedDir dir_;
};

const char* kGiftScript =
    "skit,3\n"
    "m,Here.\n"
    "pick,moko,peanuts\n"
    "m,Give something.\n"
    "label,3,moko,peanuts\n"
    "moko,Peanuts!\n"
    "item,remove,peanuts\n"
    "effect\n"
    "moko,Mm.\n"
    "judge\n"
    "label,3,moko\n"
    "m,Moko goes up.\n"
    "goto,basic,chapter1\n"
    "label,3,nop\n"
    "m,Nobody.\n"
    "goto,basic,chapter1\n"
    "label,3,other,other\n"
    "m,Polite confusion.\n"
    "effect\n"
    "judge\n";

}  // namespace

// ---- Load, save, the date card ---------------------------------------------------

TEST_F(DayStateTest, LoadErrors) {
  auto data = newData();
  data.Progress.SceneID = "one";
  write("skit,1\nm,a\n");
  Day d;
  auto st = d.Load(data);
  ASSERT_FALSE(st);
  EXPECT_TRUE(st.error().Text().starts_with("failed to convert day id to int: ")) << st.error().Text();

  data.Progress.SceneID = "9";
  st = Day{}.Load(data);
  ASSERT_FALSE(st);
  EXPECT_TRUE(st.error().Text().starts_with("scene failed to load day 9 script: ")) << st.error().Text();
}

TEST_F(DayStateTest, NewDayShowsTheDateCard) {
  auto d = load("skit,1\nbg,room\nm,Saturday.\nm,Next.\n");
  EXPECT_TRUE(d.IsIntro);
  EXPECT_TRUE(d.MenuWindow.HasCurrentData);
  EXPECT_EQ(d.Stage.OpenExpression, "smile");
  EXPECT_EQ(game::resource::Time(1, "day", {}), d.Date);
  // The first lines run under the card; nothing else happens until a click.
  step(d, 10);
  EXPECT_EQ(d.Scripter.CurrentID(), 2);
  EXPECT_EQ(d.Stage.BG.Name, "room");
  EXPECT_TRUE(d.IsIntro);
  EXPECT_EQ(d.DialogueState().t, 0);
  step(d, 1, click());
  step(d, 4);
  EXPECT_TRUE(d.IsIntro);
  step(d, 1);  // the fifth update of the fade: the day goes on in it
  EXPECT_FALSE(d.IsIntro);
  EXPECT_EQ(d.DialogueState().t, 1);
}

TEST_F(DayStateTest, LoadedDayHasNoDateCardAndSavesItsParts) {
  auto d = load("skit,1\nm,one\nknow,moko\nhealth,moko,-1\nm,two\nm,three\n");
  startDay(d);
  clickTo(d, "two");
  game::savedata::Data saved = newData();
  d.Save(saved);
  d.QuickSave(saved);
  EXPECT_EQ(*saved.Backlog, (std::vector<std::string>{"main-0", "main-1", "main-2", "main-3", "main-4"}));
  EXPECT_EQ(*saved.KnownCharacters, (std::vector<std::string>{"rin", "moko"}));
  EXPECT_EQ((*saved.Survivors)[1].Health, 2);

  auto again = load("skit,1\nm,one\nknow,moko\nhealth,moko,-1\nm,two\nm,three\n", saved);
  EXPECT_FALSE(again.IsIntro);
  EXPECT_EQ(said(again), "two");
  // The saved values already hold what the replayed lines did.
  EXPECT_EQ(again.GetSurvivor("moko")->Health, 2);
  EXPECT_EQ(again.Cast.KnownCharacters, (std::vector<std::string>{"rin", "moko"}));
  step(again, 1, click());
  step(again, 1, click());
  EXPECT_EQ(said(again), "three");
}

// ---- Goto, quit, fade ---------------------------------------------------------------

TEST_F(DayStateTest, GotoFadesOutForThirtyUpdates) {
  auto d = load("skit,1\nm,one\ngoto,night,1\nm,never\n");
  startDay(d);
  clickTo(d, "one");
  step(d, 1, click());  // completes the line
  step(d, 1, click());  // runs the goto and stops at the next line
  ASSERT_EQ(said(d), "never");
  EXPECT_EQ(d.FadeTick.phase, util::FadePhase::None);
  step(d, 1, click());
  EXPECT_EQ(d.FadeTick.phase, util::FadePhase::Out);
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);  // the click only completed the line
  step(d, 29, click());
  EXPECT_FALSE(d.Destination());
  EXPECT_EQ(said(d), "never");
  step(d, 1);
  ASSERT_TRUE(d.Destination());
  EXPECT_EQ(d.Destination()->SceneName, "night");
  EXPECT_EQ(d.Destination()->ID, "1");
}

TEST_F(DayStateTest, QuitConfirmation) {
  for (const char* answer : {"no", "yes"}) {
    auto d = load("skit,1\nm,one\nm,two\n");
    startDay(d);
    step(d, 1, Release(nav("quit")));
    ASSERT_TRUE(d.ExitConfirm);
    EXPECT_EQ(d.ExitConfirm->ID, "exit");
    EXPECT_TRUE(d.HasMetaScreen());
    EXPECT_TRUE(d.IsSuspended());
    step(d, 1, Release(dialog("yes")));  // the dialog's first update takes no answer
    ASSERT_TRUE(d.ExitConfirm);
    if (std::string(answer) == "no") {
      step(d, 1, Release(dialog("no")));
      EXPECT_FALSE(d.ExitConfirm);
      step(d, 40);
      EXPECT_FALSE(d.Destination());
      continue;
    }
    step(d, 1, Release(dialog("yes")));
    EXPECT_FALSE(d.ExitConfirm);
    step(d, 30);
    EXPECT_FALSE(d.Destination());
    step(d, 1);
    ASSERT_TRUE(d.Destination());
    EXPECT_EQ(d.Destination()->SceneName, "title");
    EXPECT_EQ(d.Destination()->ID, "");
  }
}

// ---- Interrupts and poses -----------------------------------------------------------

TEST_F(DayStateTest, EatInterruptLasts192UpdatesFrozenWhileTheMenuIsOpen) {
  auto d = load("skit,1\nm,one\ninterrupt,eat\nm,two\n");
  startDay(d);
  step(d, 40);
  step(d, 1, click());
  EXPECT_EQ(d.Stage.InterruptTick.name, "eat");
  EXPECT_EQ(d.Stage.InterruptTick.t, 1);
  EXPECT_TRUE(d.IsSuspended());
  step(d, 100, click());  // clicks do not end it
  EXPECT_EQ(d.Stage.InterruptTick.t, 101);
  d.MenuWindow.Mode = game::menustate::MenuMode::Settings;
  step(d, 50);
  EXPECT_EQ(d.Stage.InterruptTick.t, 101);
  d.MenuWindow.exit();
  step(d, 90);
  EXPECT_EQ(d.Stage.InterruptTick.t, 191);
  EXPECT_EQ(said(d), "");
  step(d, 1);
  EXPECT_EQ(said(d), "two");
  EXPECT_EQ(d.Stage.InterruptTick.name, "");
}

// An interrupt that follows another at once (the drawer pulled open, then
// the heroine sliding in) is named from the update the first one ends: no
// update in between leaves the dialogue box to be drawn over the open view.
// It still lasts its whole duration.
TEST_F(DayStateTest, AnInterruptRightAfterAnotherLeavesNoUpdateBetween) {
  auto d = load("skit,1\nm,one\ninterrupt,lick\nopen\ninterrupt,swallow\nm,two\n");
  startDay(d);
  step(d, 40);
  step(d, 1, click());
  ASSERT_EQ(d.Stage.InterruptTick.name, "lick");
  int swallow = 0;
  for (int i = 0; i < 300 && said(d) != "two"; ++i) {
    step(d, 1);
    if (said(d) == "two") break;
    EXPECT_FALSE(d.Stage.InterruptTick.name.empty()) << "update " << i;
    if (d.Stage.InterruptTick.name == "swallow") ++swallow;
  }
  EXPECT_EQ(said(d), "two");
  EXPECT_EQ(swallow, game::state::InterruptDuration("swallow"));
}

TEST_F(DayStateTest, InterruptDurations) {
  for (auto [name, ticks] : std::vector<std::pair<std::string, int>>{
           {"eat", 192}, {"fade", 140}, {"lick", 104}, {"shift", 200}, {"squeeze", 240}, {"swallow", 90},
           {"open_sliding_in", 250}})
    EXPECT_EQ(game::state::InterruptDuration(name), ticks) << name;
  try {
    game::state::InterruptDuration("nap");
    FAIL() << "no fault";
  } catch (const util::Fault& f) {
    EXPECT_STREQ(f.what(), "invalid interrupt effect");
  }
}

TEST_F(DayStateTest, BlackFrameBetweenTwoPoses) {
  struct Case {
    const char* name;
    const char* poses;  // pose lines, each followed by a line of dialogue
    int black;          // updates with the black frame after the last click
  };
  for (const Case& t : {
           Case{"normal to pick", "pose,smile,normal\nyorie,a\npose,smile,pick\nyorie,b\n", 15},
           Case{"the first pose", "m,a\npose,smile,normal\nyorie,b\n", 0},
           Case{"through black", "pose,smile,normal\nyorie,a\npose,,black\nm,x\npose,smile,normal\nyorie,b\n", 0},
       }) {
    auto d = load(std::string("skit,1\nopen\n") + t.poses + "m,end\n");
    startDay(d);
    // Every click up to "b", counting the updates with the black frame once "b" is current.
    for (int i = 0; i < 20 && said(d) != "b"; ++i) step(d, 1, click());
    ASSERT_EQ(said(d), "b") << t.name;
    int black = d.Stage.IsBlackFramePlaying ? 1 : 0;
    const int revealBefore = d.DialogueState().t;
    for (int i = 0; i < 30; ++i) {
      step(d, 1);
      if (d.Stage.IsBlackFramePlaying) {
        ++black;
        EXPECT_EQ(d.DialogueState().t, revealBefore) << t.name;  // the reveal waits
      }
    }
    EXPECT_EQ(black, t.black) << t.name;
  }
}

// ---- Dialogue -----------------------------------------------------------------------

TEST_F(DayStateTest, RevealTicks) {
  const std::string line = "abcdefghijklmnopqrstuvwxyzABCD";  // 30 letters
  struct Case {
    const char* name;
    const char* before;  // lines before the line revealed
    int firstLetterAt;   // the dialogue tick showing "a"
    int completeAt;
  };
  for (const Case& t : {Case{"one letter per update", "", 2, 31}, Case{"open phase", "open\n", 3, 61}}) {
    auto d = load(std::string("skit,1\nm,x\n") + t.before + "yorie," + line + "\n");
    startDay(d);
    step(d, 1, click());
    step(d, 1, click());
    ASSERT_EQ(said(d), line);
    int firstAt = 0, completeAt = 0;
    for (int i = 0; i < 80 && !completeAt; ++i) {
      if (!firstAt && d.Dialogue.ShownMsg == "a") firstAt = d.DialogueState().t;
      if (d.Dialogue.IsLineFullyShown) completeAt = d.DialogueState().t;
      if (!completeAt) step(d);
    }
    EXPECT_EQ(firstAt, t.firstLetterAt) << t.name;
    EXPECT_EQ(completeAt, t.completeAt) << t.name;
    EXPECT_EQ(d.Dialogue.ShownMsg, line) << t.name;
  }
}

TEST_F(DayStateTest, SpacesAndLineBreaksCostNoTime) {
  // "ab cd" is complete once 4 letters are due: tick 5.
  auto d = load("skit,1\nm,x\nm,ab cd\n");
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "ab cd");
  std::vector<std::string> shown;
  while (!d.Dialogue.IsLineFullyShown) {
    shown.push_back(d.Dialogue.ShownMsg);
    step(d);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "a", "ab", "ab c"}));
  EXPECT_EQ(d.DialogueState().t, 5);
}

TEST_F(DayStateTest, WrapWidth) {
  auto d = load("skit,1\nm,x\nopen\nm,y\n");
  startDay(d);
  EXPECT_EQ(d.LettersPerRow(), 56);
  clickTo(d, "y");
  EXPECT_EQ(d.LettersPerRow(), 44);
  d.Dialogue.IsHistoryOpen = true;
  EXPECT_EQ(d.LettersPerRow(), 56);
}

TEST_F(DayStateTest, ClickCompletesThenAdvances) {
  auto d = load("skit,1\nm,one two three four\nslide,chio,in,right\nm,second line here\nm,third\n");
  startDay(d);
  step(d, 1, click());
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(d.Dialogue.ShownMsg, "one two three four");
  EXPECT_EQ(said(d), "one two three four");
  step(d, 1, click());
  EXPECT_EQ(said(d), "second line here");
  EXPECT_EQ(d.Stage.Slide.Target, "chio");
  EXPECT_EQ(d.Stage.Slide.ScriptID, 1);
  EXPECT_FALSE(d.Dialogue.IsLineFullyShown);
  step(d, 1, click());  // completes
  EXPECT_EQ(d.Stage.Slide.Target, "chio");
  step(d, 1, click());  // moves on and clears the slide
  EXPECT_EQ(said(d), "third");
  EXPECT_EQ(d.Stage.Slide, game::state::Slide{});
  // The space bar acts as a click.
  step(d, 1, key(Key::Space));
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
}

TEST_F(DayStateTest, SkipRunsTwoUpdatesPerLine) {
  auto d = load("skit,1\nm,a long first line\nm,two\nm,three\nselect\nm,Who?\nlabel,1,moko\nm,moko\n");
  startDay(d);
  step(d, 1, key(Key::S, 5));
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(said(d), "a long first line");
  step(d, 1, key(Key::S, 6));
  EXPECT_EQ(said(d), "two");
  // The skip icon keeps skipping on; it waits at the select.
  step(d, 1, Release(footer("skip")));
  EXPECT_TRUE(d.Dialogue.IsSkipping);
  step(d, 10);
  EXPECT_EQ(said(d), "Who?");
  EXPECT_EQ(d.Scripter.SelectState, game::scripter::Pending::Select);
  EXPECT_TRUE(d.IsSuspended());
}

TEST_F(DayStateTest, NothingAdvancesWhileSuspended) {
  struct Case {
    const char* name;
    const char* script;
    std::function<void(Day&)> suspend;
  };
  for (const Case& t : {
           Case{"select", "skit,1\nm,x\nselect\nm,Who?\nlabel,1,moko\nm,moko\n", [](Day&) {}},
           Case{"pick", "skit,1\nm,x\npick\nm,Who?\nlabel,1,other,other\nm,other\n", [](Day&) {}},
           Case{"interrupt", "skit,1\nm,x\ninterrupt,eat\nm,y\n", [](Day&) {}},
           Case{"history", "skit,1\nm,x\nm,Who?\nm,y\n", [](Day& d) { d.Dialogue.IsHistoryOpen = true; }},
           Case{"menu", "skit,1\nm,x\nm,Who?\nm,y\n", [](Day& d) { d.MenuWindow.Mode = game::menustate::MenuMode::Save; }},
           Case{"quit confirmation", "skit,1\nm,x\nm,Who?\nm,y\n",
                [](Day& d) { d.ExitConfirm = game::confirmstate::NewConfirm("exit"); }},
       }) {
    auto d = load(t.script);
    startDay(d);
    step(d, 40);
    step(d, 1, click());
    t.suspend(d);
    EXPECT_TRUE(d.IsSuspended()) << t.name;
    const int at = d.Scripter.Position();
    const auto backlog = d.Scripter.Backlog;
    for (int i = 2; i < 10; ++i) step(d, 1, key(Key::Space));
    for (int i = 2; i < 10; ++i) step(d, 1, key(Key::S, i));
    d.Dialogue.IsSkipping = true;
    step(d, 10);
    EXPECT_EQ(d.Scripter.Position(), at) << t.name;
    EXPECT_EQ(d.Scripter.Backlog, backlog) << t.name;
  }
}

TEST_F(DayStateTest, HeaderButtonsAndIcons) {
  platform::InputSnapshot in;
  auto d = load("skit,1\nm,one\nm,two\nopen\nm,three\nm,four\n");
  startDay(d);
  step(d, 1, Release(nav("save")));
  EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Save);
  d.MenuWindow.exit();
  step(d, 1, Release(footer("backlog")));
  EXPECT_TRUE(d.Dialogue.IsHistoryOpen);
  step(d, 1, Release(50, 50));  // outside the history panel
  EXPECT_FALSE(d.Dialogue.IsHistoryOpen);
  clickTo(d, "three");
  // The open phase: the header takes no click, the footer icons still do.
  step(d, 1, Release(nav("save")));
  EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Closed);
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);  // the click went to the dialogue
  step(d, 1, Release(footer("skip")));
  EXPECT_TRUE(d.Dialogue.IsSkipping);
  in = At(footer("skip"));
  EXPECT_EQ(d.GetHoveredIcon(in), "skip");
}

// ---- History window -----------------------------------------------------------------

TEST_F(DayStateTest, WheelOpensAndScrollsTheHistory) {
  platform::InputSnapshot in;
  auto d = load("skit,1\nm,one\nm,two\nm,three\n");
  startDay(d);
  clickTo(d, "three");
  const int line = game::layout::Pixel(25).ToInt() + util::fontutil::LineHeight(1);
  EXPECT_EQ(d.BacklogHeight(), 3 * line);
  step(d, 1, wheel(1));
  EXPECT_TRUE(d.Dialogue.IsHistoryOpen);
  EXPECT_EQ(d.Dialogue.HistoryScroll, 0);  // the movement that opens it does not scroll
  EXPECT_EQ(d.LettersPerRow(), 56);
  step(d, 1, wheel(1));
  EXPECT_EQ(d.Dialogue.HistoryScroll, 10);
  step(d, 1, wheel(0.3));
  EXPECT_EQ(d.Dialogue.HistoryScroll, 13);
  step(d, 1, wheel(-5));
  EXPECT_EQ(d.Dialogue.HistoryScroll, 0);
  step(d, 1, wheel(1000));
  EXPECT_EQ(d.Dialogue.HistoryScroll, d.BacklogHeight());
  // The dialogue waits while it is open.
  const int reveal = d.DialogueState().t;
  step(d, 5, Release(kX, 300));  // inside the panel: nothing
  EXPECT_EQ(d.DialogueState().t, reveal);
  EXPECT_TRUE(d.Dialogue.IsHistoryOpen);
  auto right = idle();
  right.right.released = true;
  step(d, 1, right);
  EXPECT_FALSE(d.Dialogue.IsHistoryOpen);
  // The icon reopens it where it was.
  step(d, 1, Release(footer("backlog")));
  EXPECT_TRUE(d.Dialogue.IsHistoryOpen);
  EXPECT_EQ(d.Dialogue.HistoryScroll, d.BacklogHeight());
  in = At(footer("backlog"));
  EXPECT_EQ(d.GetHoveredIcon(in), "");
  EXPECT_EQ(d.GetHoveredHeaderNav(in), "");
}

TEST_F(DayStateTest, HistoryHeightCountsEveryLineOnce) {
  const char* csv = "skit,1\nm,one\nm,two\nm,three\n";
  auto d = load(csv);
  startDay(d);
  const int line = game::layout::Pixel(25).ToInt() + util::fontutil::LineHeight(1);
  EXPECT_EQ(d.BacklogHeight(), line);
  clickTo(d, "two");
  EXPECT_EQ(d.BacklogHeight(), 2 * line);
  auto saved = newData();
  d.QuickSave(saved);
  auto again = load(csv, saved);
  EXPECT_EQ(again.BacklogHeight(), 2 * line);
  step(again, 3);
  EXPECT_EQ(again.BacklogHeight(), 2 * line);  // the current line is not counted again
  step(again, 1, click());
  step(again, 1, click());
  EXPECT_EQ(again.BacklogHeight(), 3 * line);
}

// The open phase wraps its dialogue narrower than the history does; the
// history's height (the scroll limit) must follow the history's wrap, for a
// line entered live and for the lines counted at a load.
TEST_F(DayStateTest, HistoryHeightUsesTheHistoryWrapInTheOpenPhase) {
  // 51 letters: two rows in the open phase's box, one in the history.
  const std::string longLine = "The drawer slides open and the cup rolls out slowly";
  const std::string open = util::fontutil::WrapText(longLine, game::layout::kOpenDialogueColumns, "en");
  ASSERT_EQ(std::count(open.begin(), open.end(), '\n'), 1);
  const std::string csv = "skit,1\nm,one\nopen\nm," + longLine + "\nm,two\n";
  auto d = load(csv);
  startDay(d);
  clickTo(d, longLine);
  step(d, 1);
  ASSERT_EQ(d.LettersPerRow(), game::layout::kOpenDialogueColumns);
  const int line = game::layout::Pixel(25).ToInt() + util::fontutil::LineHeight(1);
  EXPECT_EQ(d.BacklogHeight(), 2 * line);
  auto saved = newData();
  d.QuickSave(saved);
  EXPECT_EQ(load(csv, saved).BacklogHeight(), 2 * line);
}

// ---- Selects ------------------------------------------------------------------------

// A select between Moko and Chio after two lines.
constexpr const char* kSelectScript =
    "skit,1\nm,x\nskit,2\nselect\nm,Who will Rin talk to?\nlabel,2,moko\nmoko,Hi.\njump,back\nlabel,2,chio\n"
    "chio,Yo.\n";

TEST_F(DayStateTest, SelectClicks) {
  platform::InputSnapshot in;
  auto d = load(kSelectScript);
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "Who will Rin talk to?");
  EXPECT_FALSE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(d.GetHoveredSurvivor(in), "");
  // A click elsewhere completes the prompt and does nothing more.
  step(d, 1, click());
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(said(d), "Who will Rin talk to?");
  // Taki has no label here: nothing.
  step(d, 1, Release(1340, 490));
  EXPECT_EQ(said(d), "Who will Rin talk to?");
  // Moko: her branch at once.
  in = At(moko());
  EXPECT_EQ(d.GetHoveredSurvivor(in), "moko");
  step(d, 1, Release(moko()));
  EXPECT_EQ(said(d), "Hi.");
  EXPECT_EQ(d.Scripter.SelectState, game::scripter::Pending::Nothing);
  // Back at the select, Moko was talked to already.
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "Who will Rin talk to?");
  step(d, 1, Release(moko()));  // she is no longer talkable: nothing
  EXPECT_FALSE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(said(d), "Who will Rin talk to?");
  step(d, 1, Release(1610, 500));  // Chio
  EXPECT_EQ(said(d), "Yo.");
}

TEST_F(DayStateTest, SelectWhilePromptRevealsJumpsStraightToTheBranch) {
  auto d = load("skit,1\nm,x\nskit,2\nselect\nm,Who will Rin talk to now?\nlabel,2,moko\nmoko,Hi.\n");
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_FALSE(d.Dialogue.IsLineFullyShown);
  step(d, 1, Release(moko()));
  EXPECT_EQ(said(d), "Hi.");
}

// A line that becomes current after the update's dialogue step (a select
// answered while skipping, a gift submitted by the pick step) starts
// unrevealed: the next click or skip completes it instead of moving past it.
TEST_F(DayStateTest, ANewBranchLineIsNeverSkippedUnseen) {
  {
    auto d = load("skit,1\nm,x\nskit,2\nselect\nm,Who?\nlabel,2,moko\nmoko,Hi.\nmoko,Bye.\n");
    startDay(d);
    step(d, 1, click());
    step(d, 1, click());
    ASSERT_EQ(said(d), "Who?");
    auto answer = Release(moko());
    answer.keyDuration[static_cast<int>(Key::S)] = 5;
    step(d, 1, answer);
    EXPECT_EQ(said(d), "Hi.") << "the skip of the answering update moved past the branch's first line";
  }
  {
    auto d = load("skit,3\nm,x\npick\nm,Give something.\nlabel,3,other,other\nm,Thanks.\nm,After.\n");
    startDay(d);
    step(d, 1, click());
    step(d, 1, click());
    step(d, 1, Press(onPeanuts().first, onPeanuts().second));  // completes the prompt
    dropPeanutsOnMoko(d);
    step(d, 1, Press(dialog("yes")));
    step(d, 1, Release(dialog("yes")));
    step(d, 43);
    ASSERT_EQ(said(d), "Thanks.");
    step(d, 1, click());
    EXPECT_EQ(said(d), "Thanks.") << "the first click moved past the line the gift led to";
    EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  }
}

// The line a gift leads to becomes current in the pick step, after that
// update's reveal; what the box shows from then on is that line, also when
// its text is as long in bytes as the prompt's and the first click comes
// in the very next update.
TEST_F(DayStateTest, TheBoxShowsTheLineAGiftLeadsTo) {
  struct Case {
    const char* name;
    std::string prompt, next;
    bool click;  // in the update after the gift is submitted
  };
  const std::vector<Case> cases = {
      {"same length, clicked", "Give something.", "Thank you, Rin.", true},
      {"same length, revealed", "Give something.", "Thank you, Rin.", false},
      {"shorter, clicked", "Give something.", "Thanks.", true},
      {"the shipped Japanese prompt and reply", "アイテムを引き出しの中の誰かにドラッグして、プレゼントしよう。",
       "贈り物は、とまどいながらも丁重に受け取られ、大事にしまわれた。", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = load("skit,3\nm,x\npick\nm,\"" + c.prompt + "\"\nlabel,3,other,other\nm,\"" + c.next +
                  "\"\nm,After.\n");
    startDay(d);
    step(d, 1, click());
    step(d, 1, click());
    step(d, 1, Press(onPeanuts().first, onPeanuts().second));  // completes the prompt
    ASSERT_EQ(d.Dialogue.ShownMsg, d.GetWrappedText(*d.Scripter.CurrentSay()));
    dropPeanutsOnMoko(d);
    step(d, 1, Press(dialog("yes")));
    step(d, 1, Release(dialog("yes")));
    step(d, 43);
    ASSERT_EQ(said(d), c.next);
    const std::string want = d.GetWrappedText(*d.Scripter.CurrentSay());
    if (c.click) {
      step(d, 1, click());
      EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
      EXPECT_EQ(d.Dialogue.ShownMsg, want);
    } else {
      step(d, 1);
      EXPECT_EQ(d.Dialogue.ShownMsg, "");
    }
    step(d, 60);
    EXPECT_EQ(said(d), c.next);
    EXPECT_EQ(d.Dialogue.ShownMsg, want);
  }
}

TEST_F(DayStateTest, HiddenSurvivorsAndThePlayerAreNotHit) {
  platform::InputSnapshot in;
  auto d = load("skit,2\nm,x\nhide,moko\nselect\nm,Who?\nlabel,2,moko\nmoko,Hi.\nlabel,2,taki\ntaki,Zzz.\n");
  startDay(d);
  clickTo(d, "Who?");
  in = At(moko());
  EXPECT_EQ(d.GetHoveredSurvivor(in), "");
  in = At(1340, 490);
  EXPECT_EQ(d.GetHoveredSurvivor(in), "taki");
  in = At(-2, -2);  // rin's box is (-1, -1, -1, -1)
  EXPECT_EQ(d.GetHoveredSurvivor(in), "");
  // A window over the room hides every figure.
  d.Dialogue.IsHistoryOpen = true;
  in = At(1340, 490);
  EXPECT_EQ(d.GetHoveredSurvivor(in), "");
}

// ---- Picks --------------------------------------------------------------------------

TEST_F(DayStateTest, DropsCornerOverlapAndSharedEdge) {
  platform::InputSnapshot in;
  struct Case {
    const char* name;
    const char* item;
    int hoverX, hoverY;  // on the item
    int dropX, dropY;    // the cursor at the release
    const char* face;
  };
  // Peanuts: 500..640 x 620..720 in pixels; hovered 10 px from the corner.
  // Moko: 660..780 x 452..604. The ipod: 60..260 x 260..580, hovered 40 px in.
  // Taki: 1280..1400 x 392..592; Chio: 1560..1660 x 432..596.
  const auto [px, py] = onPeanuts();
  for (const Case& t : {
           Case{"corner overlap", "peanuts", px, py, 521 + 10, 353 + 10, "moko"},
           Case{"shared edge", "peanuts", px, py, 520 + 10, 352 + 10, ""},
           Case{"two survivors, the earlier in the list", "ipod", 100, 300, 1390 + 40, 300 + 40, "chio"},
       }) {
    auto d = load("skit,3\nm,x\npick\nm,Give.\nlabel,3,other,other\nm,Thanks.\n");
    startDay(d);
    clickTo(d, "Give.");
    step(d, 40, At(t.hoverX, t.hoverY));
    in = At(t.hoverX, t.hoverY);
    ASSERT_EQ(d.GetHoveredItem(in), t.item) << t.name;
    EXPECT_EQ(d.Gift.DragAndDrop.Item, t.item) << t.name;
    step(d, 1, Press(t.hoverX, t.hoverY));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Dragging) << t.name;
    in = At(t.hoverX, t.hoverY);
    EXPECT_EQ(d.GetHoveredItem(in), "") << t.name;
    step(d, 2, Held(t.dropX, t.dropY));
    in = At(t.dropX, t.dropY);
    EXPECT_EQ(d.GetHoveredSurvivor(in), t.face) << t.name;
    step(d, 1, Release(t.dropX, t.dropY));
    if (*t.face) {
      EXPECT_EQ(d.Gift.Pick.SelectedFace, t.face) << t.name;
      // Only the peanuts change appeal: the ipod needs no confirmation.
      EXPECT_EQ(d.PickStatus(), std::string(t.item) == "peanuts" ? game::state::PickStage::Confirming
                                                              : game::state::PickStage::Confirmed)
          << t.name;
      EXPECT_EQ(d.Gift.DragAndDrop.SelectOverCursorX, t.dropX) << t.name;
    } else {
      EXPECT_EQ(d.PickStatus(), game::state::PickStage::Choosing) << t.name;  // put back
      EXPECT_EQ(d.Gift.Pick.SelectedItem, "") << t.name;
    }
  }
}

TEST_F(DayStateTest, PickPressesAndConfirmation) {
  platform::InputSnapshot in;
  auto d = load("skit,3\nm,x\npick\nm,Give something to someone.\nlabel,3,other,other\nm,Thanks.\n");
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
  // The first press completes the prompt only.
  step(d, 1, Press(onPeanuts().first, onPeanuts().second));
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
  // Outside the room band (56..370, here 112..740) nothing is picked up:
  // the rubber band (1400..1560 x 640..740) reaches its lower edge.
  in = At(1450, 740);
  ASSERT_EQ(d.GetHoveredItem(in), "rubberband");
  step(d, 1, Press(1450, 740));
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
  dropPeanutsOnMoko(d);
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirming);
  // "no" puts the item back and forgets the target.
  step(d, 1, Press(dialog("no")));
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
  EXPECT_EQ(d.Gift.Pick.SelectedFace, "");
  EXPECT_EQ(d.Gift.Pick.SelectedItem, "");
  dropPeanutsOnMoko(d);
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirming);
  step(d, 1, Press(dialog("yes")));
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::Confirmed);
  EXPECT_EQ(d.Gift.Pick.SubmitTick.t, 1);
  step(d, 1, Release(dialog("yes")));
  step(d, 42);
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::Confirmed);
  EXPECT_EQ(d.Gift.Pick.SubmitTick.t, 44);
  step(d, 1);  // the 45th update: submitted
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::None);
  EXPECT_EQ(said(d), "Thanks.");
  EXPECT_EQ(d.Gift.EffectInQueue, (game::savedata::ItemEffect{"moko", 25}));
  EXPECT_EQ(d.Scripter.TalkedSurvivors, (std::vector<std::string>{"moko"}));
  EXPECT_EQ(d.Gift.DragAndDrop, game::state::DragAndDropState{});
}

TEST_F(DayStateTest, GiftAppliedByTheEffectLineThenJudged) {
  auto data = newData();
  (*data.Survivors)[1].Appeal = 40;
  auto d = load(kGiftScript, data);
  startDay(d);
  clickTo(d, "Give something.");
  dropPeanutsOnMoko(d);
  step(d, 1, Press(dialog("yes")));
  step(d, 44);
  ASSERT_EQ(said(d), "Peanuts!");
  EXPECT_EQ(appeal(d, "moko"), 40);  // not before the effect line
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "Mm.");
  EXPECT_EQ(appeal(d, "moko"), 65);
  EXPECT_EQ(d.Cast.BlinkTickMap["moko"].phase, game::state::FaceBlink::Effect);
  EXPECT_EQ(d.Gift.EffectInQueue, game::savedata::ItemEffect{});
  EXPECT_FALSE(d.Cast.Inventory.back().IsPresent);  // the peanuts are gone
  EXPECT_TRUE(game::savedata::IsFullAppeal(appeal(d, "moko")));
  step(d, 1, click());
  step(d, 1, click());
  EXPECT_EQ(said(d), "Moko goes up.");
}

// A given item leaves the room with its receiver, whichever label the gift
// goes to; a branch that keeps it in the room adds it back.
TEST_F(DayStateTest, AGivenItemLeavesTheRoomUnlessTheBranchAddsItBack) {
  struct Case {
    const char* name;
    const char* branch;  // the (other, other) label's lines
    bool present;        // the shogi piece after the branch's first line
  };
  for (const Case& t : {
           Case{"no item line", "m,Thanks.\nm,After.\n", false},
           Case{"added back", "item,add,koma\nm,Thanks.\nm,After.\n", true},
       }) {
    SCOPED_TRACE(t.name);
    auto d = load(std::string("skit,3\nm,x\npick\nm,Give.\nlabel,3,other,other\n") + t.branch);
    startDay(d);
    clickTo(d, "Give.");
    // The shogi piece (560, 280, 620, 340), onto Moko: no appeal, no question.
    step(d, 40, At(1140, 580));
    step(d, 1, Press(1140, 580));
    ASSERT_EQ(d.Gift.Pick.SelectedItem, "koma");
    step(d, 1, Held(moko()));
    step(d, 1, Release(moko()));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirmed);
    auto present = [&] {
      for (const auto& it : d.Cast.Inventory)
        if (it.ID == "koma") return it.IsPresent;
      return false;
    };
    EXPECT_TRUE(present());  // still drawn where it was dropped while the result shows
    step(d, 45);
    ASSERT_EQ(said(d), "Thanks.");
    EXPECT_EQ(present(), t.present);
    step(d, 1, click());
    step(d, 1, click());
    ASSERT_EQ(said(d), "After.");
    EXPECT_EQ(present(), t.present);
    game::savedata::Data saved;
    d.Save(saved);
    EXPECT_EQ((*saved.Inventory)[4], (game::savedata::Item{"koma", t.present}));
  }
}

TEST_F(DayStateTest, JudgeWithNobodyAtFiftyGoesToNop) {
  auto d = load(kGiftScript);
  startDay(d);
  clickTo(d, "Give something.");
  // A gift the script does not name goes to (other, other).
  step(d, 40, At(1800, 400));
  step(d, 1, Press(1800, 400));  // the cup: 850..940 x 150..250
  ASSERT_EQ(d.Gift.Pick.SelectedItem, "cup");
  step(d, 1, Held(moko()));
  step(d, 1, Release(moko()));
  EXPECT_EQ(d.PickStatus(), game::state::PickStage::Confirmed);
  step(d, 45);
  EXPECT_EQ(said(d), "Polite confusion.");
  step(d, 1, click());
  step(d, 1, click());
  EXPECT_EQ(said(d), "Nobody.");
  EXPECT_EQ(appeal(d, "moko"), 30);
}

// Saved between the gift and its effect line: the pending result comes back
// and the effect line applies it once.
TEST_F(DayStateTest, LoadBetweenAPickAndItsEffectLine) {
  auto data = newData();
  (*data.Survivors)[1].Appeal = 40;
  auto d = load(kGiftScript, data);
  startDay(d);
  clickTo(d, "Give something.");
  dropPeanutsOnMoko(d);
  step(d, 1, Press(dialog("yes")));
  step(d, 44);
  ASSERT_EQ(said(d), "Peanuts!");
  d.Save(data);
  d.QuickSave(data);
  EXPECT_EQ(data.EffectInQueue, (game::savedata::ItemEffect{"moko", 25}));

  auto again = load(kGiftScript, data);
  EXPECT_EQ(said(again), "Peanuts!");
  EXPECT_EQ(again.Gift.EffectInQueue, (game::savedata::ItemEffect{"moko", 25}));
  EXPECT_EQ(appeal(again, "moko"), 40);
  EXPECT_EQ(again.Scripter.SelectState, game::scripter::Pending::Nothing);
  EXPECT_EQ(again.Scripter.TalkedSurvivors, (std::vector<std::string>{"moko"}));
  step(again, 1, click());
  step(again, 1, click());
  ASSERT_EQ(said(again), "Mm.");
  EXPECT_EQ(appeal(again, "moko"), 65);
  step(again, 1, click());
  step(again, 1, click());
  EXPECT_EQ(said(again), "Moko goes up.");
  EXPECT_EQ(appeal(again, "moko"), 65);
}

TEST_F(DayStateTest, LoadAtAPendingPickRestoresIt) {
  auto d = load(kGiftScript);
  startDay(d);
  clickTo(d, "Give something.");
  auto data = newData();
  d.QuickSave(data);
  auto again = load(kGiftScript, data);
  EXPECT_EQ(again.PickStatus(), game::state::PickStage::Choosing);
  EXPECT_TRUE(again.IsSuspended());
}

// ---- Effects --------------------------------------------------------------------

TEST_F(DayStateTest, CommandEffects) {
  auto d = load(
      "skit,1\nm,zero\n"
      "bg,room,quake,light\nshow,moko,smile,taki,angry\nhide,taki\ncutin,eye\nknow,chio\nflash\n"
      "survivor,remove,chio\nitem,remove,stamp\nhealth,taki,-2\nfx,lick\nm,one\n"
      "open\npose,serious,pinch,moko\nselect\nm,two\n");
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "one");
  EXPECT_EQ(d.Stage.BG, (game::state::BG{1, "room", "quake", "light"}));
  EXPECT_EQ(d.Stage.Show.Characters, (std::vector<script::ShowCharacter>{{"moko", "smile"}, {"taki", "angry"}}));
  EXPECT_EQ(d.Cast.HiddenCharacters, (std::vector<std::string>{"taki"}));
  EXPECT_EQ(d.Stage.CutIn, "eye");
  EXPECT_EQ(d.Cast.KnownCharacters, (std::vector<std::string>{"rin", "chio"}));
  EXPECT_EQ(d.Cast.BlinkTickMap["chio"].phase, game::state::FaceBlink::Appear);
  EXPECT_TRUE(d.Scripter.IsFlashing);
  EXPECT_FALSE(d.GetSurvivor("chio")->IsPresent);
  EXPECT_EQ(d.SurvivorIDs(), (std::vector<std::string>{"rin", "moko", "taki"}));
  EXPECT_FALSE(d.Cast.Inventory[2].IsPresent);
  EXPECT_EQ(d.GetSurvivor("taki")->Health, 1);
  EXPECT_EQ(d.Stage.FXTick.name, "lick");
  EXPECT_EQ(d.Stage.FXTick.t, 0);  // advanced from the next update on
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "two");
  EXPECT_FALSE(d.Scripter.IsFlashing);
  EXPECT_TRUE(d.Stage.IsOpen);
  EXPECT_EQ(d.Stage.OpenExpression, "serious");
  EXPECT_EQ(d.Stage.OpenPose, "pinch");
  EXPECT_EQ(d.Stage.PinchTarget, "moko");
  EXPECT_TRUE(d.Stage.Show.Characters.empty());  // emptied by the select
}

// A replayed background comes back without its one-shot effect; the open
// pose's expression is "smile" after a load.
TEST_F(DayStateTest, ReplayedEffects) {
  const char* csv = "skit,1\nm,zero\nbg,room,fade,in\nopen\npose,serious,normal\nm,one\nm,two\nm,three\n";
  auto d = load(csv);
  startDay(d);
  clickTo(d, "three");
  auto data = newData();
  d.QuickSave(data);
  auto again = load(csv, data);
  EXPECT_EQ(again.Stage.BG, (game::state::BG{1, "room", "", ""}));
  EXPECT_TRUE(again.Stage.IsOpen);
  EXPECT_EQ(again.Stage.OpenPose, "normal");
  EXPECT_EQ(again.Stage.OpenExpression, "smile");
}

// The drawer reads a copy: updating the copy leaves the state as it was.
TEST_F(DayStateTest, CopiesAreIndependent) {
  auto d = load("skit,1\nm,one\nknow,moko\nm,two\n");
  startDay(d);
  step(d, 40);
  Day copy = d;
  step(copy, 1, click());
  EXPECT_EQ(said(copy), "two");
  EXPECT_EQ(copy.Cast.KnownCharacters.back(), "moko");
  EXPECT_EQ(said(d), "one");
  EXPECT_EQ(d.Cast.KnownCharacters, (std::vector<std::string>{"rin"}));
  EXPECT_EQ(d.Scripter.Backlog.size(), 2u);
  step(d, 1, click());
  EXPECT_EQ(said(d), "two");
}

// ---- Keyboard -----------------------------------------------------------------------

TEST_F(DayStateTest, ReturnAndZReadAsAClickAndEscBacksOut) {
  auto d = load("skit,1\nm,one two three four\nm,second line here\nm,third\nopen\nm,four\n");
  // The date card goes at Return, as at a click.
  step(d, 1, key(Key::Enter));
  step(d, 5);
  ASSERT_FALSE(d.IsIntro);
  step(d, 1, key(Key::Enter));  // completes
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  step(d, 1, key(Key::Enter, 2));  // held from before: nothing
  EXPECT_EQ(said(d), "one two three four");
  step(d, 1, key(Key::Z));  // moves on
  EXPECT_EQ(said(d), "second line here");
  // Esc opens the menu on its first page; nothing reads on behind it.
  step(d, 1, key(Key::Escape));
  EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Save);
  d.MenuWindow.exit();
  // Esc and Return close the history, without reading on.
  for (Key k : {Key::Escape, Key::Enter}) {
    step(d, 1, wheel(1));
    ASSERT_TRUE(d.Dialogue.IsHistoryOpen);
    step(d, 1, key(k));
    EXPECT_FALSE(d.Dialogue.IsHistoryOpen) << platform::KeyName(k);
    EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Closed);
    EXPECT_EQ(said(d), "second line here");
  }
  // The open phase has no header, so Esc has no menu to open.
  clickTo(d, "four");
  step(d, 1, key(Key::Escape));
  EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Closed);
}

TEST_F(DayStateTest, TheFocusWalksTheButtonsAndReturnPressesThem) {
  auto d = load("skit,1\nm,one\nm,two\nm,three\n");
  startDay(d);
  std::vector<std::string> names;
  for (const auto& t : d.FocusTargets()) names.push_back(t.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"nav save", "nav load", "nav settings", "nav quit", "icon skip",
                                             "icon backlog"}));
  EXPECT_EQ(d.Focus, "");
  // Tab runs through them in order, Shift+Tab back; the arrows go by place.
  step(d, 1, key(Key::Tab));
  EXPECT_EQ(d.Focus, "nav save");
  step(d, 1, testsupport::Keys({{Key::Shift, 3}, {Key::Tab, 1}}, idle()));
  EXPECT_EQ(d.Focus, "icon backlog");
  step(d, 1, key(Key::Up));
  EXPECT_EQ(d.Focus, "icon skip");
  step(d, 1, key(Key::Up));  // from the footer up to the header's lower row
  EXPECT_EQ(d.Focus, "nav quit");
  step(d, 1, key(Key::Left));
  EXPECT_EQ(d.Focus, "nav settings");
  ASSERT_EQ(d.FocusBox(), nav("settings"));
  // Return presses the button and lets the ring go.
  step(d, 1, key(Key::Enter));
  EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Settings);
  EXPECT_EQ(d.Focus, "");
  d.MenuWindow.exit();
  // The skip icon, pressed by keys, skips.
  step(d, 1, key(Key::Down));
  step(d, 1, key(Key::Down));
  step(d, 1, key(Key::Down));
  ASSERT_EQ(d.Focus, "icon skip");
  step(d, 1, key(Key::Enter));
  EXPECT_TRUE(d.Dialogue.IsSkipping);
  d.Dialogue.IsSkipping = false;
  // A click lets the ring go; so does Esc, before it opens the menu.
  step(d, 1, key(Key::Tab));
  step(d, 1, At(kX, kY));
  EXPECT_EQ(d.Focus, "nav save");
  step(d, 1, Press(kX, kY));
  EXPECT_EQ(d.Focus, "");
  step(d, 1, key(Key::Tab));
  step(d, 1, key(Key::Escape));
  EXPECT_EQ(d.Focus, "");
  EXPECT_EQ(d.MenuWindow.Mode, game::menustate::MenuMode::Closed);
}

TEST_F(DayStateTest, SelectByKeys) {
  auto d = load(kSelectScript);
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "Who will Rin talk to?");
  // Return without a ring completes the prompt and chooses nobody.
  step(d, 1, key(Key::Enter));
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(said(d), "Who will Rin talk to?");
  // The survivors in the room come first, in list order; Rin is the player.
  step(d, 1, key(Key::Tab));
  EXPECT_EQ(d.Focus, "survivor moko");
  EXPECT_EQ(d.FocusBox(), moko());
  step(d, 1, key(Key::Enter));
  EXPECT_EQ(said(d), "Hi.");
  EXPECT_EQ(d.Focus, "");  // the select is over: the ring goes with it
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(said(d), "Who will Rin talk to?");
  step(d, 1, key(Key::Right));  // from none: the first target, Moko
  step(d, 1, key(Key::Enter));  // no longer talkable: nothing
  EXPECT_EQ(said(d), "Who will Rin talk to?");
  step(d, 1, key(Key::Tab));  // list order: Chio after Moko
  EXPECT_EQ(d.Focus, "survivor chio");
  step(d, 1, key(Key::Enter));
  EXPECT_EQ(said(d), "Yo.");
}

TEST_F(DayStateTest, GiftByKeys) {
  using game::state::PickStage;
  auto d = load("skit,3\nm,x\npick\nm,Give something to someone.\nlabel,3,other,other\nm,Thanks.\n");
  startDay(d);
  step(d, 1, click());
  step(d, 1, click());
  ASSERT_EQ(d.PickStatus(), PickStage::Choosing);
  // The items in inventory order, then the buttons; the peanuts come last.
  const auto targets = d.FocusTargets();
  ASSERT_GE(targets.size(), 8u);
  EXPECT_EQ(targets[0].Name, "item ipod");
  EXPECT_EQ(targets[7].Name, "item peanuts");
  for (int i = 0; i < 8; ++i) step(d, 1, key(Key::Tab));
  ASSERT_EQ(d.Focus, "item peanuts");
  // The first Return completes the prompt, as the first press does.
  step(d, 1, key(Key::Enter));
  EXPECT_TRUE(d.Dialogue.IsLineFullyShown);
  EXPECT_EQ(d.PickStatus(), PickStage::Choosing);
  // Picked up, the item goes with the ring to the first survivor; Esc puts it back.
  const auto carried = [&] {
    step(d, 1, key(Key::Enter));
    ASSERT_EQ(d.PickStatus(), PickStage::Dragging);
    EXPECT_EQ(d.Gift.Pick.SelectedItem, "peanuts");
    EXPECT_EQ(d.Focus, "survivor moko");
    EXPECT_EQ(d.Gift.DragAndDrop.KeyPoint, testsupport::Centre(moko()));
  };
  carried();
  step(d, 1, key(Key::Escape));
  EXPECT_EQ(d.PickStatus(), PickStage::Choosing);
  EXPECT_FALSE(d.Gift.DragAndDrop.KeyPoint.has_value());
  EXPECT_EQ(d.Focus, "");
  for (int i = 0; i < 8; ++i) step(d, 1, key(Key::Tab));
  carried();
  // Dropped on Moko: the question, whose "no" Esc answers too.
  step(d, 1, key(Key::Enter));
  ASSERT_EQ(d.PickStatus(), PickStage::Confirming);
  EXPECT_EQ(d.Gift.Pick.SelectedFace, "moko");
  step(d, 1, key(Key::Escape));
  EXPECT_EQ(d.PickStatus(), PickStage::Choosing);
  for (int i = 0; i < 8; ++i) step(d, 1, key(Key::Tab));
  carried();
  step(d, 1, key(Key::Enter));
  ASSERT_EQ(d.PickStatus(), PickStage::Confirming);
  // Only the dialog's two answers can be reached now.
  step(d, 1, key(Key::Tab));
  EXPECT_EQ(d.Focus, "confirm yes");
  step(d, 1, key(Key::Right));
  EXPECT_EQ(d.Focus, "confirm no");
  step(d, 1, key(Key::Tab));
  EXPECT_EQ(d.Focus, "confirm yes");
  EXPECT_EQ(d.FocusBox(), dialog("yes"));
  step(d, 1, key(Key::Enter));
  EXPECT_EQ(d.PickStatus(), PickStage::Confirmed);
  step(d, 44);
  EXPECT_EQ(d.PickStatus(), PickStage::None);
  EXPECT_EQ(said(d), "Thanks.");
  EXPECT_EQ(d.Gift.EffectInQueue, (game::savedata::ItemEffect{"moko", 25}));
}
