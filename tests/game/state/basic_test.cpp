/*
 * Drives the basic story state, one update per step, through small scripts under
 * scripts/prod/en/basic, with English settings and a fixed catalogue of speakers. It covers the
 * text reveal and its speed, clicks, auto-advance, hidden text, waits, a fade into a goto,
 * skipping by held S or the debug key, command handlers, load errors, copies and music requests.
 * load writes the CSV and loads it with save data that knows rin and stands in the prologue. step
 * feeds the same input to each of n updates.
 */
#include "game/state/basic/basic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/script/catalogs.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/support.h"

namespace script = game::script;
using platform::Key;

namespace {

using testsupport::HoldS;

// A click anywhere: a story scene has no buttons.
platform::InputSnapshot click() { return testsupport::Release(0, 0); }

class BasicStateTest : public ::testing::Test {
 protected:
  // Every test starts from the default settings in English, because write puts scripts under the
  // en folder.
  BasicStateTest() : catalogs_(fixed_) {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
  }

  void write(const std::string& id, const std::string& csv) {
    dir_.Text("scripts/prod/en/basic/" + id + ".csv", csv);
  }
  game::state::Basic load(const std::string& id, const std::string& csv) {
    write(id, csv);
    game::state::Basic s;
    s.ID = id;
    game::savedata::Data data;
    // Later expectations build on this list, such as {"rin", "yorie", "yorie"} after two know
    // lines.
    data.KnownCharacters = std::vector<std::string>{"rin"};
    data.Chapter = "prologue";
    auto st = s.Load(data);
    // EXPECT rather than ASSERT, so that the helper can still return the state; the error text is
    // read only when loading failed.
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return s;
  }
  void step(game::state::Basic& s, int n = 1, platform::InputSnapshot in = {}) {
    for (int i = 0; i < n; ++i) {
      // An ASSERT here leaves only this helper on failure; the calling test goes on.
      ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
    }
  }

  testsupport::MountedDir dir_;
  // fixed_ is declared before catalogs_, so it is constructed before catalogs_ is built from it.
  script::FixedCatalogs fixed_{{"m", "yorie", "rin"}, {"rin"}, {}};
  script::ScopedCatalogs catalogs_;
};

}  // namespace

TEST_F(BasicStateTest, RevealSpeedDependsOnTheSpeakerAndTheTextSpeed) {
  using Speed = game::settings::TextSpeed;
  struct Case {
    std::string speaker;
    Speed speed;
    // The dialogue tick on which the line is first fully shown.
    int completeAt;
  };
  // 12 characters, two spaces among the first ten: complete with n = 10.
  for (const auto& [speaker, speed, completeAt] :
       std::vector<Case>{{"yorie", Speed::Normal, 21}, {"rin", Speed::Normal, 11}, {"yorie", Speed::Fast, 11},
                         {"rin", Speed::Fast, 6}, {"yorie", Speed::Slow, 41}, {"rin", Speed::Slow, 21}}) {
    // Only labels the failure messages for each case.
    const std::string name = speaker + " " + std::string(game::settings::TextSpeedName(speed));
    game::settings::Current.TextSpeed = speed;
    // Each case loads a fresh state, so the text speed set just before applies from its first
    // update.
    auto s = load("t", speaker + ",ab cd ef ghij\nm,next\n");
    int completedOn = 0;
    // Capped at 60 updates, well above the largest expectation of 41, so a line that never
    // completes fails with 0 instead of hanging.
    for (int i = 1; i <= 60 && !completedOn; ++i) {
      step(s);
      if (s.ShouldMessageFullyShown) completedOn = s.DialogueState().t;
    }
    // The table has rin at twice yorie's pace at every speed, with Fast halving and Slow doubling
    // the count: yorie takes 21 at Normal, 11 at Fast and 41 at Slow.
    EXPECT_EQ(completedOn, completeAt) << name;
    EXPECT_EQ(s.ShownMsg, "ab cd ef ghij") << name;
  }
}

// Once "Hi." is fully shown auto-advance waits 30 updates and two a letter,
// the one that completed the line counted.
TEST_F(BasicStateTest, AutoAdvanceMovesOnAWhileAfterTheLineAndAClickStopsIt) {
  auto s = load("t", "rin,Hi.\nrin,Ho.\nrin,Ha.\n");
  s.Comforts.AutoAdvance = true;
  for (int i = 0; i < 20 && !s.ShouldMessageFullyShown; ++i) step(s);
  ASSERT_TRUE(s.ShouldMessageFullyShown);
  const std::string first = s.DialogueState().name;
  // Three letters make the wait 30 + 2 * 3 = 36 updates counting the completing one, so 34 more
  // leave the first line current.
  step(s, 34);
  EXPECT_EQ(s.DialogueState().name, first);
  step(s);
  step(s);  // the next line's counter starts on the next update
  EXPECT_NE(s.DialogueState().name, first);
  // Counts only moves made by auto-advance, one so far.
  EXPECT_EQ(s.Comforts.AutoAdvances, 1);
  // A click on the second line only stops auto-advance.
  const std::string second = s.DialogueState().name;
  step(s, 1, click());
  EXPECT_FALSE(s.Comforts.AutoAdvance);
  // A hundred idle updates later the second line is still current and whole, so nothing advances
  // without auto-advance or a click.
  step(s, 100);
  EXPECT_EQ(s.DialogueState().name, second);
  EXPECT_TRUE(s.ShouldMessageFullyShown);
}

TEST_F(BasicStateTest, HiddenTextShowsAgainWithoutMovingOn) {
  auto s = load("t", "rin,Hi.\nrin,Ho.\n");
  step(s, 5);
  const std::string first = s.DialogueState().name;
  step(s, 1, testsupport::Key(Key::H));
  EXPECT_TRUE(s.Comforts.Hidden);
  step(s, 1, HoldS());  // held S does not skip hidden text
  // This click only brings the text back; two idle updates later the first line is still current.
  step(s, 1, click());
  EXPECT_FALSE(s.Comforts.Hidden);
  step(s, 2);
  EXPECT_EQ(s.DialogueState().name, first);
  // Only a second click moves on, and the change is checked one idle update after it.
  step(s, 1, click());
  step(s);
  EXPECT_NE(s.DialogueState().name, first);
}

TEST_F(BasicStateTest, RevealSkipsSpacesAndShowsPrefixes) {
  auto s = load("t", "rin,ab cd\n");
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    step(s);
    shown.push_back(s.ShownMsg);
  }
  // The first update shows nothing. The space after "ab" appears together with "c", so four
  // letters take updates 2 to 5.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "a", "ab", "ab c", "ab cd"}));
}

TEST_F(BasicStateTest, ClickCompletesThenAdvances) {
  auto s = load("t", "rin,a long line of text\nrin,second\n");
  step(s, 2);
  EXPECT_FALSE(s.ShouldMessageFullyShown);
  step(s, 1, click());
  EXPECT_TRUE(s.ShouldMessageFullyShown);
  EXPECT_NE(s.ShownMsg, "a long line of text");  // shown whole on the next reveal step
  step(s);
  EXPECT_EQ(s.ShownMsg, "a long line of text");
  // On a complete line a click makes the next line current at once, while its reveal restarts on
  // the next update with nothing shown.
  step(s, 1, click());
  EXPECT_EQ(std::get<script::Say>(s.Scripter.Current()).Statement, "second");
  step(s);
  EXPECT_FALSE(s.ShouldMessageFullyShown);
  EXPECT_EQ(s.ShownMsg, "");
}

TEST_F(BasicStateTest, WaitIgnoresClicksAndHandsOverOnTheThirtiethUpdate) {
  auto s = load("t", "wait,1\nrin,after\n");
  // A one-second wait lasts 30 updates here; 29 clicked updates leave it current with nothing
  // shown.
  step(s, 29, click());
  EXPECT_TRUE(std::holds_alternative<script::BasicWait>(s.Scripter.Current()));
  EXPECT_EQ(s.ShownMsg, "");
  step(s);
  EXPECT_TRUE(std::holds_alternative<script::Say>(s.Scripter.Current()));
}

TEST_F(BasicStateTest, ZeroSecondWaitEndsAtOnce) {
  auto s = load("t", "wait,0\nrin,after\n");
  // A zero wait hands over on the first update.
  step(s);
  EXPECT_TRUE(std::holds_alternative<script::Say>(s.Scripter.Current()));
}

TEST_F(BasicStateTest, ChapterSceneFadesInThenOutAndLeaves) {
  // The quoted CSV field keeps its line break, so the centred text has two lines.
  auto s = load("chapter1", "center,\"Chapter 1\nNight falls\"\nchapter,1\ngoto,night,1\n");
  EXPECT_EQ(s.FadeTick.phase, util::FadePhase::In);
  step(s);
  // Centred text is whole after a single update, with no letter-by-letter reveal.
  EXPECT_TRUE(s.ShouldMessageFullyShown);
  EXPECT_EQ(s.ShownMsg, "Chapter 1\nNight falls");
  step(s, 1, click());
  EXPECT_EQ(s.FadeTick.phase, util::FadePhase::Out);
  EXPECT_EQ(s.FadeTick.t, 0);
  EXPECT_FALSE(s.Destination());
  int updates = 0;
  while (!s.Destination() && updates < 100) {
    step(s);
    ++updates;
  }
  // The fade out takes exactly 30 updates before the destination appears.
  EXPECT_EQ(updates, 30);
  ASSERT_TRUE(s.Destination());
  EXPECT_EQ(s.Destination()->SceneName, "night");
  EXPECT_EQ(s.Destination()->ID, "1");
  game::savedata::Data data;
  s.Save(data);
  EXPECT_EQ(data.Chapter, "1");
  s.QuickSave(data);
  // One backlog entry for each of the three script lines run.
  EXPECT_EQ(data.Backlog, (std::vector<std::string>{"main-0", "main-1", "main-2"}));
}

TEST_F(BasicStateTest, ClicksOnlyCompleteOnceTheDestinationIsSet) {
  auto s = load("t", "goto,day,1\nrin,one\nrin,two\n");
  step(s);
  // Once the goto has set the destination, three clicks leave "one" current.
  step(s, 3, click());
  EXPECT_EQ(std::get<script::Say>(s.Scripter.Current()).Statement, "one");
}

TEST_F(BasicStateTest, HoldingSGoesTwoUpdatesPerLine) {
  auto s = load("t", "rin,one\nrin,two\nrin,three\nrin,four\n");
  std::vector<std::string> lines;
  for (int i = 1; i <= 6; ++i) {
    step(s, 1, HoldS(i));
    lines.push_back(std::get<script::Say>(s.Scripter.Current()).Statement);
  }
  // S held for i updates: the first update stays on "one", then the line changes on each even
  // count, i.e. every second update.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "two", "three", "three", "four"}));
}

TEST_F(BasicStateTest, DebugSkipGoesToTheFirstGoto) {
  // Q skips only when DEBUG is set.
  testsupport::ScopedEnv debug("DEBUG", "noprint");
  const auto q = testsupport::Key(Key::Q);
  auto s = load("t", "rin,one\ngoto,day,1\n");
  step(s);
  step(s, 1, q);
  EXPECT_EQ(s.FadeTick.phase, util::FadePhase::Out);
  step(s, 30);
  ASSERT_TRUE(s.Destination());
  EXPECT_EQ(s.Destination()->SceneName, "day");
  auto none = load("u", "rin,one\n");
  step(none);
  step(none, 1, q);
  // Without a goto ahead, Q starts no fade, and no destination appears even 40 updates later.
  EXPECT_EQ(none.FadeTick.phase, util::FadePhase::None);
  step(none, 40);
  EXPECT_FALSE(none.Destination());
}

TEST_F(BasicStateTest, HandlersKeepPictureKnownAndChapter) {
  auto s = load("t", "cake,prologue\naction\naction,sigh|cup\nknow,yorie\nknow,yorie\nchapter,2\nrin,x\n");
  step(s);
  EXPECT_EQ(s.Cake, "prologue");
  // A bare action yields "default", and "sigh|cup" splits into two entries.
  EXPECT_EQ(s.Actions, (std::vector<std::string>{"default", "sigh", "cup"}));
  // know appends even a name already known.
  EXPECT_EQ(s.KnownCharacters, (std::vector<std::string>{"rin", "yorie", "yorie"}));
  game::savedata::Data data;
  s.Save(data);
  EXPECT_EQ(data.Chapter, "2");
  EXPECT_EQ(data.KnownCharacters, s.KnownCharacters);
}

TEST_F(BasicStateTest, LoadErrorIsWrapped) {
  write("bad", "wait,soon\n");
  game::state::Basic s;
  s.ID = "bad";
  auto st = s.Load({});
  ASSERT_FALSE(st);
  // A non-numeric wait fails the load, and the error carries two prefixes, the state's and the
  // script's.
  EXPECT_TRUE(st.error().Text().starts_with("failed to load basic bad script: failed to load script(basic bad): "))
      << st.error().Text();
}

TEST_F(BasicStateTest, ScriptWithoutLinesShowsNothingAndDoesNotFault) {
  auto s = load("t", "skit,a\nknow,rin\n");
  // A script with no spoken line leaves the box empty and sets no destination, however many clicks
  // come.
  step(s, 3, click());
  EXPECT_EQ(s.ShownMsg, "");
  EXPECT_FALSE(s.Destination());
}

// The scripter's effects act on the state they are run for: a copy (as a
// test or a drawer keeps one) goes on by itself, the original is untouched.
TEST_F(BasicStateTest, CopiesActOnThemselves) {
  auto original = load("t", "rin,one\ncake,prologue\naction,sigh\nknow,yorie\nchapter,2\ngoto,day,1\nrin,two\n");
  step(original);
  auto copy = original;
  step(copy, 2, click());  // completes "one", then runs cake to goto
  EXPECT_EQ(copy.Cake, "prologue");
  EXPECT_EQ(copy.Actions, (std::vector<std::string>{"default", "sigh"}));
  EXPECT_EQ(copy.KnownCharacters, (std::vector<std::string>{"rin", "yorie"}));
  EXPECT_EQ(copy.Chapter(), "2");
  EXPECT_EQ(copy.FadeTick.phase, util::FadePhase::Out);
  EXPECT_EQ(std::get<script::Say>(copy.Scripter.Current()).Statement, "two");

  // The original has run only its first line, so none of the copy's effects reach it.
  EXPECT_EQ(original.Cake, "");
  EXPECT_TRUE(original.Actions.empty());
  EXPECT_EQ(original.KnownCharacters, (std::vector<std::string>{"rin"}));
  EXPECT_EQ(original.Chapter(), "prologue");
  EXPECT_EQ(original.FadeTick.phase, util::FadePhase::None);
  EXPECT_EQ(std::get<script::Say>(original.Scripter.Current()).Statement, "one");
  game::savedata::Data data;
  original.QuickSave(data);
  // Only the first line has been run, so the backlog holds a single entry.
  EXPECT_EQ(data.Backlog, (std::vector<std::string>{"main-0"}));

  // Moved, then copied back: each still acts on itself.
  auto moved = std::move(copy);
  original = moved;
  // Forty updates cover the 30-update fade, so the moved state arrives; original, assigned from it
  // and never stepped, does not.
  step(moved, 40);
  EXPECT_TRUE(moved.Destination());
  EXPECT_FALSE(original.Destination());
}

// A bare "play" ends the story's music on purpose: no track is asked for, so
// nothing fails and nothing is logged.
TEST_F(BasicStateTest, BarePlayStopsTheMusicWithoutATrack) {
  testsupport::LogCapture log;
  std::vector<std::string> events;
  platform::SetEventListener([&](const std::string& e) { events.push_back(e); });
  auto s = load("t", "play\nrin,x\n");
  step(s);
  using game::resource::SoundRequest;
  // A stop request with an empty track, empty name and zero as its last value.
  const std::vector<SoundRequest> stop{{SoundRequest::Kind::Stop, "", "", 0}};
  EXPECT_EQ(s.Sound.Pending(), stop);
  game::resource::MusicPlayer player;
  s.Sound.CarryOut(player);
  // The listener is cleared before the checks, so later tests do not push into this local vector.
  platform::SetEventListener(nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  EXPECT_TRUE(events.empty()) << events[0];
  EXPECT_EQ(std::get<script::Say>(s.Scripter.Current()).Statement, "x");
}

TEST_F(BasicStateTest, MusicThatFailsToPlayIsLogged) {
  testsupport::LogCapture log;
  // The two fields are joined with a dot into the track named in the log line.
  auto s = load("t", "play,nowhere,gone\nrin,x\n");
  step(s);
  game::resource::MusicPlayer player;
  s.Sound.CarryOut(player);
  // Exactly one log line for the one failed track.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("failed to play music nowhere.gone: ")) << log.Lines()[0];
  EXPECT_EQ(std::get<script::Say>(s.Scripter.Current()).Statement, "x");
}
