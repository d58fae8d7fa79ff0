/*
 * Tests the basic scripter by writing a small CSV script into a mounted directory, loading it with
 * the basic CSV loader and walking it against a basic state. Exec runs lines until the first
 * continuous command and returns true only when the walk reaches the end without stopping at one.
 * Next moves on from there. The backlog records a "main-N" key for each line run. The tests
 * register their own handlers to see which effects ran and in what order.
 */
#include "game/scripter/basic/basic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/script/catalogs.h"
#include "game/state/basic/basic.h"
#include "lib/fs.h"
#include "support/assets.h"
#include "support/support.h"

namespace script = game::script;

namespace {

class BasicScripterTest : public ::testing::Test {
 protected:
  // The catalogs are scoped to the fixture's own fixed lists of names, so script loading in each
  // test sees only these.
  BasicScripterTest() : catalogs_(fixed_) {}

  // Writes the script "t" and loads it; the load's outcome is in `status`.
  game::scripter::Basic load(const std::string& csv, util::Status* status = nullptr) {
    // The path carries the same language ("en") and ID ("t") that are set on the scripter below.
    dir_.Text("scripts/prod/en/basic/t.csv", csv);
    game::scripter::Basic s;
    s.Loader = std::make_shared<script::BasicCsvLoader>();
    s.ID = "t";
    s.Lang = "en";
    auto st = s.Load();
    // With a status pointer the failure is handed back instead of failing the test, which lets
    // LoadErrorIsPassedOn inspect the error text.
    if (status)
      *status = st;
    else
      EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return s;
  }

  // The state effects act on; these tests only register their own.
  game::state::Basic state_;
  testsupport::MountedDir dir_;
  // Must stay declared before catalogs_, because members are built in declaration order and
  // catalogs_ is constructed from fixed_.
  script::FixedCatalogs fixed_{{"m", "yorie", "rin"}, {"rin"}, {}};
  script::ScopedCatalogs catalogs_;
};

using Keys = std::vector<std::string>;
using State = game::state::Basic;

}  // namespace

TEST_F(BasicScripterTest, ChapterScriptRunsCaptionThenChapterAndGoto) {
  auto s = load("center,\"Chapter 1\nThe drawer\"\nchapter,1\ngoto,night,1\n");
  std::vector<std::string> ran;
  s.Register<script::Chapter>([&](State&, const script::Chapter& c) { ran.push_back("chapter " + c.ID); });
  s.Register<script::GoTo>([&](State&, const script::GoTo& c) { ran.push_back("goto " + c.SceneName + " " + c.ID); });
  // The center caption at index 0 is continuous, so the walk stops there at once and reports not
  // over.
  EXPECT_FALSE(s.Exec(state_));
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0"}));
  EXPECT_TRUE(s.Next(state_));
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0", "main-1", "main-2"}));
  EXPECT_EQ(ran, (std::vector<std::string>{"chapter 1", "goto night 1"}));
  // No continuous line follows the caption, so it stays current after the walk ends.
  ASSERT_TRUE(std::holds_alternative<script::Center>(s.Current()));
  EXPECT_EQ(std::get<script::Center>(s.Current()).Statement, "Chapter 1\nThe drawer");
  // Index 0 doubles as "no continuous command yet": the position shows through.
  EXPECT_EQ(s.CurrentContinuousID(), 2);
}

TEST_F(BasicScripterTest, InstantsRunUntilTheFirstContinuousCommand) {
  auto s = load("skit,a\ncake,prologue\naction,sigh\nwait,1\nm,Hello.\n");
  EXPECT_FALSE(s.Exec(state_));
  EXPECT_EQ(s.CurrentID(), 3);
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0", "main-1", "main-2", "main-3"}));
  EXPECT_TRUE(std::holds_alternative<script::BasicWait>(s.Current()));
  EXPECT_EQ(s.CurrentContinuousID(), 3);
}

TEST_F(BasicScripterTest, HandlersRunInRegistrationOrder) {
  auto s = load("goto,day,1\nm,end\n");
  std::vector<int> order;
  s.Register<script::GoTo>([&](State&, const script::GoTo&) { order.push_back(1); });
  s.Register<script::GoTo>([&](State&, const script::GoTo&) { order.push_back(2); });
  s.Exec(state_);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(BasicScripterTest, EndsCleanlyPastTheEnd) {
  auto s = load("m,one\nknow,rin\n");
  EXPECT_FALSE(s.Exec(state_));
  EXPECT_TRUE(s.Next(state_));  // runs "know", the last command
  EXPECT_TRUE(s.Next(state_));  // past the end: nothing runs, no key recorded
  EXPECT_TRUE(s.Next(state_));
  // Three Next calls, yet only two keys, because nothing past the end is recorded.
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0", "main-1"}));
  // CurrentID is the last line run (know, 1), while Current stays the last continuous line, the
  // Say at 0.
  EXPECT_EQ(s.CurrentID(), 1);
  EXPECT_EQ(std::get<script::Say>(s.Current()).Statement, "one");
}

TEST_F(BasicScripterTest, ScriptWithoutContinuousCommand) {
  auto s = load("skit,a\nknow,rin\n");
  // With only instant lines the first Exec already reaches the end.
  EXPECT_TRUE(s.Exec(state_));
  EXPECT_FALSE(s.HasCurrent());
  EXPECT_THROW((void)s.Current(), util::Fault);
  try {
    (void)s.Current();
  } catch (const util::Fault& f) {
    EXPECT_STREQ(f.what(), "failed to get current script");
  }
  // There is no goto line, so there is no destination.
  EXPECT_FALSE(s.DefaultDestination());
}

TEST_F(BasicScripterTest, DefaultDestinationIsTheFirstGoto) {
  // Two gotos: the one at the smaller index, "day,1", is the default.
  auto s = load("m,a\ngoto,day,1\ngoto,night,2\n");
  auto d = s.DefaultDestination();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->SceneName, "day");
  EXPECT_EQ(d->ID, "1");
}

TEST_F(BasicScripterTest, LoadErrorIsPassedOn) {
  util::Status st;
  // "fx" is no basic command, so the loader fails. The message wraps that failure in the
  // scripter's own context.
  load("m,a\nfx,swallow\n", &st);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "failed to load script(basic t): failed to find basic script: unknown basic command: fx");
}
