// The day scripter on small scripts: the walk and its backlog, skits and
// TalkedSurvivors, if/else/end blocks, jumps, selects, pick labels, the judge,
// and the replay of a saved backlog.
#include "game/scripter/day/day.h"

#include <gtest/gtest.h>

#include "game/script/catalogs.h"
#include "game/state/day/day.h"
#include "support/assets.h"

namespace script = game::script;
using Keys = std::vector<std::string>;
using State = game::state::Day;
using Scripter = game::scripter::Day;

namespace {

class DayScripterTest : public ::testing::Test {
 protected:
  DayScripterTest() : catalogs_(fixed_) {}

  // Writes day1.csv and loads it; the load's outcome is in `status`.
  Scripter load(const std::string& csv, util::Status* status = nullptr) {
    tree_.Text("scripts/prod/en/day1.csv", csv);
    Scripter s;
    s.Loader = std::make_shared<script::DayCsvLoader>();
    s.ID = 1;
    s.Lang = "en";
    auto st = s.Load();
    if (status)
      *status = st;
    else
      EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return s;
  }

  // The statement of the current line of dialogue ("" when none).
  static std::string current(const Scripter& s) {
    const auto* say = s.CurrentSay();
    return say ? say->Statement : "";
  }

  State state_;  // effects act on it; these tests register their own
  testsupport::MountedDir tree_;
  script::FixedCatalogs fixed_{{"m", "rin", "moko", "chio", "taki", "yorie"}, {"rin", "moko", "chio", "taki"}, {}};
  script::ScopedCatalogs catalogs_;
};

// Skit 2 of a day: a select with branches for moko and chio that jump back
// to the select until both were talked to.
const char* kSelectScript =
    "skit,1\n"             // 0
    "m,Morning.\n"         // 1
    "skit,2\n"             // 2
    "select\n"             // 3
    "m,Who?\n"             // 4
    "label,2,moko\n"       // 5
    "moko,Hi.\n"           // 6
    "if,1,talked_to,chio\n"  // 7
    "jump,next\n"          // 8
    "end,1\n"              // 9
    "jump,back\n"          // 10
    "label,2,chio\n"       // 11
    "chio,Yo.\n"           // 12
    "jump,back\n"          // 13
    "skit,3\n"             // 14
    "m,Later.\n"           // 15
    "goto,basic,chapter1\n";  // 16

}  // namespace

TEST_F(DayScripterTest, NewDayRunsUpToTheFirstLine) {
  auto s = load("skit,1\nbg,black\nplay,day,drawer\nm,Saturday.\nm,Next.\n");
  EXPECT_EQ(s.CurrentID(), 0);
  EXPECT_EQ(s.LastSay(), nullptr);
  EXPECT_EQ(s.Current(), nullptr);
  EXPECT_FALSE(s.Exec(state_));
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0", "main-1", "main-2", "main-3"}));
  EXPECT_EQ(s.CurrentID(), 3);
  EXPECT_EQ(s.CurrentSkitID, "1");
  ASSERT_NE(s.LastSay(), nullptr);
  EXPECT_EQ(s.LastSay()->Statement, "Saturday.");
  EXPECT_EQ(s.Instants().size(), 3u);
}

TEST_F(DayScripterTest, JumpBackKeepsTalkedCharas) {
  auto s = load(kSelectScript);
  s.Exec(state_);
  s.Next(state_);  // skit 2: the select, then its prompt
  EXPECT_EQ(current(s), "Who?");
  EXPECT_EQ(s.SelectState, game::scripter::Pending::Select);
  EXPECT_TRUE(s.IsTalkable("moko"));
  EXPECT_TRUE(s.IsTalkable("chio"));
  EXPECT_FALSE(s.IsTalkable("taki"));  // no label in this skit

  ASSERT_TRUE(s.SubmitSelect("chio"));
  EXPECT_EQ(s.SelectState, game::scripter::Pending::Nothing);
  EXPECT_FALSE(s.IsTalkable("moko"));  // nothing pending
  s.Exec(state_);
  EXPECT_EQ(current(s), "Yo.");
  s.Next(state_);  // jump back: the skit line, the select and its prompt again
  EXPECT_EQ(current(s), "Who?");
  EXPECT_EQ(s.CurrentSkitID, "2");
  EXPECT_EQ(s.TalkedSurvivors, (std::vector<std::string>{"chio"}));
  EXPECT_FALSE(s.IsTalkable("chio"));
  EXPECT_TRUE(s.IsTalkable("moko"));

  // Moko's branch now finds chio talked to and jumps to the next skit, which
  // starts with nobody talked to.
  s.SubmitSelect("moko");
  s.Exec(state_);
  s.Next(state_);
  EXPECT_EQ(current(s), "Later.");
  EXPECT_EQ(s.CurrentSkitID, "3");
  EXPECT_TRUE(s.TalkedSurvivors.empty());
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0", "main-1", "main-2", "main-3", "main-4", "main-11", "main-12", "main-13",
                                    "main-2", "main-3", "main-4", "main-5", "main-6", "main-7", "main-8", "main-14",
                                    "main-15"}));
}

TEST_F(DayScripterTest, SelectWithoutLabelChangesNothing) {
  auto s = load(kSelectScript);
  s.Exec(state_);
  s.Next(state_);
  EXPECT_FALSE(s.SubmitSelect("taki"));
  EXPECT_EQ(s.SelectState, game::scripter::Pending::Select);
  EXPECT_TRUE(s.TalkedSurvivors.empty());
  EXPECT_EQ(s.Position(), 4);
}

TEST_F(DayScripterTest, IfElseEnd) {
  struct Case {
    const char* name;
    const char* block;
    std::vector<std::string> talked;
    std::vector<std::string> lines;  // the lines said after "start"
  };
  // Each block sits between "start" and "done"; "x" answers the if.
  for (const Case& t : {
           Case{"holds, with else", "if,7,talked_to,moko\nm,yes\nelse,7\nm,no\nend,7\n", {"moko"}, {"yes", "done"}},
           Case{"fails, with else", "if,7,talked_to,moko\nm,yes\nelse,7\nm,no\nend,7\n", {"chio"}, {"no", "done"}},
           Case{"holds, no else", "if,7,talked_to,moko\nm,yes\nend,7\n", {"moko"}, {"yes", "done"}},
           Case{"fails, no else", "if,7,talked_to,moko\nm,yes\nend,7\n", {}, {"done"}},
           // Blocks are found by ID only; an inner block of another ID is skipped whole.
           Case{"fails, inner block", "if,7,talked_to,moko\nif,8,talked_to,chio\nm,both\nend,8\nm,yes\nend,7\n",
                {"chio"}, {"done"}},
           // Neither else nor end: the walk goes on into the if-branch.
           Case{"fails, no else or end", "if,7,talked_to,moko\nm,yes\n", {}, {"yes", "done"}},
       }) {
    auto s = load(std::string("skit,1\nm,start\n") + t.block + "m,done\n");
    s.Exec(state_);
    s.TalkedSurvivors = t.talked;
    std::vector<std::string> said;
    while (!s.Next(state_)) said.push_back(current(s));
    EXPECT_EQ(said, t.lines) << t.name;
  }
}

TEST_F(DayScripterTest, Jumps) {
  struct Case {
    const char* name;
    const char* skit;  // the skit the jump is in
    const char* dest;
    const char* next;  // the line said after the jump
  };
  for (const Case& t : {
           Case{"next", "1", "next", "two"},
           Case{"a skit ID", "1", "7a", "seven"},
           Case{"back", "1", "back", "one"},
           Case{"missing skit", "1", "9", "after"},
           Case{"next from a skit that is no number", "x", "next", "after"},
       }) {
    auto s = load(std::string("skit,") + t.skit + "\nm,one\njump," + t.dest +
                  "\nm,after\nskit,2\nm,two\nskit,7a\nm,seven\n");
    s.Exec(state_);
    s.Next(state_);
    EXPECT_EQ(current(s), t.next) << t.name;
  }
}

TEST_F(DayScripterTest, PickLabels) {
  const char* script =
      "skit,3\n"                   // 0
      "pick,moko,peanuts\n"        // 1
      "m,Give something.\n"        // 2
      "label,3,moko,peanuts\n"     // 3
      "moko,Peanuts!\n"            // 4
      "label,3,moko,other\n"       // 5
      "moko,Thanks.\n"             // 6
      "label,3,other,other\n"      // 7
      "m,Polite confusion.\n";     // 8
  struct Case {
    const char* face;
    const char* item;
    const char* said;
  };
  for (const Case& t : {Case{"moko", "peanuts", "Peanuts!"}, Case{"moko", "koma", "Thanks."},
                        Case{"taki", "peanuts", "Polite confusion."}}) {
    auto s = load(script);
    s.Exec(state_);
    EXPECT_EQ(s.SelectState, game::scripter::Pending::Pick);
    s.SubmitPick(t.face, t.item);
    EXPECT_EQ(s.SelectState, game::scripter::Pending::Nothing);
    EXPECT_EQ(s.TalkedSurvivors, (std::vector<std::string>{t.face}));
    s.Exec(state_);
    EXPECT_EQ(current(s), t.said) << t.face << " " << t.item;
  }

  // No (other, other) label and none for the survivor: a script fault.
  auto s = load("skit,3\npick,moko,peanuts\nm,Give.\nlabel,3,moko,peanuts\nmoko,Peanuts!\n");
  s.Exec(state_);
  EXPECT_FALSE(s.PickLabel("taki", "koma"));
  try {
    s.SubmitPick("taki", "koma");
    FAIL() << "no fault";
  } catch (const util::Fault& f) {
    EXPECT_STREQ(f.what(), "no possible label found: taki koma");
  }
}

TEST_F(DayScripterTest, JudgeTargets) {
  struct Case {
    const char* name;
    const char* labels;
    const char* target;
    const char* said;
  };
  for (const Case& t : {
           Case{"the target's label", "label,5,moko\nm,moko\nlabel,5,nop\nm,nobody\n", "moko", "moko"},
           Case{"nop", "label,5,moko\nm,moko\nlabel,5,nop\nm,nobody\n", "nop", "nobody"},
           // A target without a label falls back to "nop"; with neither the
           // walk goes on after the judge line.
           Case{"no label: nop", "label,5,moko\nm,moko\nlabel,5,nop\nm,nobody\n", "taki", "nobody"},
           Case{"no label, no nop", "label,5,moko\nm,moko\n", "taki", "after"},
       }) {
    auto s = load(std::string("skit,5\nm,Who?\njudge\nm,after\n") + t.labels);
    s.Exec(state_);
    s.SubmitJudge(t.target);  // as the state's judge effect does, on the judge line
    s.Next(state_);
    EXPECT_EQ(current(s), t.said) << t.name;
  }
}

// A jump cycle with no line of dialogue or interrupt in it would spin the
// update for ever: a fault naming the file and line where the walk came
// back (file lines count comments and blank lines).
TEST_F(DayScripterTest, LoopWithoutWaitingLineIsAFault) {
  struct Case {
    const char* name;
    const char* lines;  // after "# day\nskit,1\nm,Hi.\n\n": line 5 on
    const char* fault;  // nullptr: no fault
  };
  for (const Case& t : {
           Case{"jump back", "skit,2\nbg,black\njump,back\n", "demo/scripts/prod/en/day1.csv line 5"},
           Case{"two skits", "skit,2\njump,next\nskit,3\nhide\njump,2\n", "demo/scripts/prod/en/day1.csv line 5"},
           Case{"end above its if", "end,9\nif,9,talked_to,moko\nm,b\n", "demo/scripts/prod/en/day1.csv line 5"},
           Case{"a line waits in the cycle", "skit,2\nm,again\njump,back\n", nullptr},
       }) {
    auto s = load(std::string("# day\nskit,1\nm,Hi.\n\n") + t.lines);
    try {
      EXPECT_FALSE(s.Exec(state_));
      s.Next(state_);
      s.Next(state_);
      EXPECT_EQ(t.fault, nullptr) << t.name << ": no fault";
    } catch (const util::Fault& f) {
      EXPECT_EQ(f.what(), std::string("endless loop with no waiting line: ") + (t.fault ? t.fault : "")) << t.name;
    }
  }
}

TEST_F(DayScripterTest, CurrentAtAndDestination) {
  auto s = load("skit,1\nm,one\ninterrupt,eat\nknow,rin\ngoto,basic,chapter1\ngoto,night,1\n");
  s.Exec(state_);
  s.Next(state_);
  ASSERT_NE(s.CurrentInterrupt(), nullptr);
  EXPECT_EQ(s.CurrentInterrupt()->Name, "eat");
  EXPECT_EQ(s.CurrentSay(), nullptr);
  EXPECT_EQ(s.LastSay()->Statement, "one");
  EXPECT_TRUE(s.Next(state_));  // the last line was run
  EXPECT_EQ(s.CurrentID(), 2);  // the interrupt stays current
  EXPECT_EQ(s.Position(), 5);
  ASSERT_NE(s.At("main-1"), nullptr);
  EXPECT_EQ(s.At("main-1")->Statement, "one");
  EXPECT_EQ(s.At("main-2"), nullptr);   // an interrupt
  EXPECT_EQ(s.At("main-99"), nullptr);  // outside the script
  EXPECT_EQ(s.At("misc-1"), nullptr);
  EXPECT_EQ(s.At("main"), nullptr);
  auto dest = s.DefaultDestination();
  ASSERT_TRUE(dest);
  EXPECT_EQ(dest->SceneName, "basic");
  EXPECT_EQ(dest->ID, "chapter1");
}

TEST_F(DayScripterTest, FlashLastsOneExec) {
  auto s = load("skit,1\nflash\nm,one\nm,two\n");
  s.Register<script::Flash>([](State& st, const script::Flash&) { st.Scripter.IsFlashing = true; }, false);
  // Effects act on the state passed in, here the scripter's own owner.
  state_.Scripter = s;
  state_.Scripter.Exec(state_);
  EXPECT_TRUE(state_.Scripter.IsFlashing);
  state_.Scripter.Next(state_);
  EXPECT_FALSE(state_.Scripter.IsFlashing);
}

// Lines before the second-to-last line of dialogue in the backlog replay in
// history mode, the rest in full.
TEST_F(DayScripterTest, ResumeHistoryLimit) {
  // Lines 40 and 52 are the last two lines of dialogue; every other line
  // makes "rin" known.
  std::string csv = "skit,1\n";
  for (int i = 1; i < 53; ++i) csv += (i == 20 || i == 40 || i == 52) ? "m,line\n" : "know,rin\n";
  struct Case {
    const char* name;
    std::vector<int> backlog;
    std::vector<int> full;  // lines whose live effect ran
    std::size_t lasting;    // lines whose lasting effect ran
  };
  std::vector<int> all, upTo20;
  for (int i = 0; i < 53; ++i) all.push_back(i);
  for (int i = 0; i <= 20; ++i) upTo20.push_back(i);
  std::vector<int> from40;
  for (int i = 41; i < 52; ++i) from40.push_back(i);
  std::vector<int> everyKnowTo20;
  for (int i = 1; i < 20; ++i) everyKnowTo20.push_back(i);
  for (const Case& t : {Case{"lines at 40 and 52", all, from40, 49}, Case{"a single line", upTo20, everyKnowTo20, 19}}) {
    auto s = load(csv);
    std::vector<int> live, lasting;
    s.Register<script::Know>([&](State& st, const script::Know&) { lasting.push_back(st.Scripter.Position()); }, true);
    s.Register<script::Know>([&](State& st, const script::Know&) { live.push_back(st.Scripter.Position()); }, false);
    for (int i : t.backlog) s.Backlog.Push(game::scripter::Page::Main, i);
    state_.Scripter = s;
    state_.Scripter.Resume(state_);
    EXPECT_EQ(live, t.full) << t.name;
    EXPECT_EQ(lasting.size(), t.lasting) << t.name;
    EXPECT_EQ(state_.Scripter.Backlog.size(), t.backlog.size()) << t.name;  // not recorded again
    EXPECT_EQ(state_.Scripter.CurrentID(), t.backlog.back()) << t.name;
  }
}

// A save made while the select of a skit visited again is pending: the
// select runs in full (its index is below the previous line's), and the
// survivor chosen before the jump back is still talked to.
TEST_F(DayScripterTest, ResumeAtASelectVisitedAgain) {
  auto s = load(kSelectScript);
  for (int i : {0, 1, 2, 3, 4, 11, 12, 13, 2, 3, 4}) s.Backlog.Push(game::scripter::Page::Main, i);
  state_.Scripter = s;
  state_.Scripter.Resume(state_);
  auto& r = state_.Scripter;
  EXPECT_EQ(r.SelectState, game::scripter::Pending::Select);
  EXPECT_EQ(current(r), "Who?");
  EXPECT_EQ(r.TalkedSurvivors, (std::vector<std::string>{"chio"}));
  EXPECT_FALSE(r.IsTalkable("chio"));
  EXPECT_TRUE(r.IsTalkable("moko"));
  // The walk goes on from the restored place.
  r.SubmitSelect("moko");
  r.Exec(state_);
  r.Next(state_);
  EXPECT_EQ(current(r), "Later.");
}

TEST_F(DayScripterTest, ResumeAfterAnsweredSelect) {
  auto s = load(kSelectScript);
  for (int i : {0, 1, 2, 3, 4, 11, 12}) s.Backlog.Push(game::scripter::Page::Main, i);
  state_.Scripter = s;
  state_.Scripter.Resume(state_);
  EXPECT_EQ(state_.Scripter.SelectState, game::scripter::Pending::Nothing);
  EXPECT_EQ(current(state_.Scripter), "Yo.");
  EXPECT_EQ(state_.Scripter.TalkedSurvivors, (std::vector<std::string>{"chio"}));
}

TEST_F(DayScripterTest, LoadErrorIsPassedOn) {
  util::Status st;
  auto s = load("skit,1\nbg,room,fade\n", &st);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "failed to load script(day 1): failed to load day script: bg option is required: [bg room fade]");
  EXPECT_EQ(s.Scripts() ? s.Scripts()->size() : 0u, 0u);
  EXPECT_TRUE(s.Exec(state_));  // an empty script runs nothing
  EXPECT_TRUE(s.Backlog.empty());
}
