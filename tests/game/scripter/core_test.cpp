// The scripter core on a small command set of its own: effect dispatch and
// order, the walk over two pages, the backlog's keys, labels, blocks, jumps
// and the replay of a backlog.
#include "game/scripter/core/core.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/script/command.h"
#include "game/script/script.h"
#include "support/support.h"

namespace script = game::script;
using game::scripter::Backlog;
using game::scripter::BacklogEntry;
using game::scripter::LabelKey;
using game::scripter::Labels;
using game::scripter::Page;

namespace {

using Cmd = std::variant<script::Skit, script::Say, script::Label, script::Jump, script::If, script::Else,
                         script::End, script::Misc, script::GoTo, script::Know>;
using Lines = std::shared_ptr<const std::vector<Cmd>>;

// Stands in for the state that effects act on, recording each call so a test can tell which owner
// an effect ran on.
struct Owner {
  std::vector<std::string> calls;
};
using Core = game::scripter::Core<Cmd, Owner>;

// SetScripts takes pages as shared pointers to const command lists.
Lines lines(std::vector<Cmd> v) { return std::make_shared<const std::vector<Cmd>>(std::move(v)); }
script::Say say(std::string text) { return {"rin", std::move(text)}; }

std::vector<std::string> keys(const Core& c) { return c.Backlog.Keys(); }

// The labels the day enters: label lines (0), skits (1), else and end lines (2).
std::optional<LabelKey> dayLabel(Page, const Cmd& c) {
  // Label lines key on name, option and suboption, skits on their ID, and else/end lines on the
  // block ID plus "else" or "end", so one block ID finds both.
  if (const auto* l = std::get_if<script::Label>(&c)) return LabelKey{0, l->Name, l->Option, l->Suboption};
  if (const auto* s = std::get_if<script::Skit>(&c)) return LabelKey{1, s->ID};
  if (const auto* e = std::get_if<script::Else>(&c)) return LabelKey{2, e->ID, "else"};
  if (const auto* e = std::get_if<script::End>(&c)) return LabelKey{2, e->ID, "end"};
  return std::nullopt;
}

}  // namespace

// KindIndex is the type's compile-time position in the variant: in Cmd, Skit is first (0) and GoTo
// ninth (8).
TEST(ScripterCore, KindIndexIsTheVariantPosition) {
  static_assert(game::scripter::KindIndex<script::Skit, Cmd> == 0);
  static_assert(game::scripter::KindIndex<script::GoTo, Cmd> == 8);
  static_assert(game::scripter::KindIndex<script::GoTo, script::BasicScript> == 2);
  static_assert(game::scripter::KindIndex<script::Say, script::DayScript> == 17);
}

TEST(ScripterCore, EffectsRunByKindInRegistrationOrderOnTheOwnerPassed) {
  Core c;
  c.SetScripts(lines({script::Know{"moko"}, script::GoTo{"day", "1"}, script::Skit{"1"}, say("a")}));
  c.Register<script::GoTo>([](Owner& o, const script::GoTo& g) { o.calls.push_back("goto 1 " + g.SceneName); });
  c.Register<script::Know>([](Owner& o, const script::Know& k) { o.calls.push_back("know " + k.Target); });
  c.Register<script::GoTo>([](Owner& o, const script::GoTo& g) { o.calls.push_back("goto 2 " + g.ID); });
  std::vector<std::string> own;
  Owner a, b;
  EXPECT_FALSE(c.Exec(a, [&](const Cmd& line, bool inHistory) {
    // The hook records line.index(), so Know gives "9", GoTo "8", Skit "0" and Say "1". inHistory
    // is false on a live walk, so no suffix appears.
    own.push_back(std::to_string(line.index()) + (inHistory ? " history" : ""));
  }));
  // The hook first, then the kind's effects; lines of other kinds run nothing.
  EXPECT_EQ(own, (std::vector<std::string>{"9", "8", "0", "1"}));
  // Effects are grouped by kind, so the Know line's effect runs first because its line comes
  // first, and both GoTo effects keep their registration order.
  EXPECT_EQ(a.calls, (std::vector<std::string>{"know moko", "goto 1 day", "goto 2 1"}));
  // Effects act only on the owner passed to Exec.
  EXPECT_TRUE(b.calls.empty());
  EXPECT_EQ(keys(c), (std::vector<std::string>{"main-0", "main-1", "main-2", "main-3"}));
  EXPECT_EQ(c.CurrentID(), 3);
  EXPECT_EQ(c.CurrentContinuousID(), 3);
  ASSERT_TRUE(c.CurrentLine());
  EXPECT_EQ(std::get<script::Say>(*c.CurrentLine()).Statement, "a");
}

TEST(ScripterCore, CopiesShareEffectsUntilOneRegistersMore) {
  Core c;
  c.SetScripts(lines({script::Know{"moko"}, say("a")}));
  c.Register<script::Know>([](Owner& o, const script::Know&) { o.calls.push_back("first"); });
  Core copy = c;
  copy.Register<script::Know>([](Owner& o, const script::Know&) { o.calls.push_back("copy only"); });
  // Registering on the copy leaves the original's effect list at its single entry.
  EXPECT_EQ(c.EffectCount(), 1u);
  EXPECT_EQ(copy.EffectCount(), 2u);
  Owner a, b;
  c.Exec(a);
  copy.Exec(b);
  EXPECT_EQ(a.calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(b.calls, (std::vector<std::string>{"first", "copy only"}));
  // Each copy walks and records its own backlog.
  EXPECT_EQ(keys(c), (std::vector<std::string>{"main-0", "main-1"}));
}

TEST(ScripterCore, WalkStopsAtTheEndAndNeverLeavesTheList) {
  struct Case {
    const char* name;
    std::vector<Cmd> script;
    int nexts;  // Next calls after the first Exec
    bool over;
    std::vector<std::string> backlog;
    int currentID;
  };
  for (const Case& t : {
           // For "past the end", Exec stops at the Say at 0, the first Next runs Know at 1, and
           // later Nexts record nothing, leaving CurrentID at 1. For "empty", nothing runs and
           // CurrentID stays 0.
           Case{"instants only", {script::Skit{"1"}, script::Know{"a"}}, 0, true, {"main-0", "main-1"}, 1},
           Case{"past the end", {say("a"), script::Know{"a"}}, 3, true, {"main-0", "main-1"}, 1},
           Case{"continuous last", {script::Skit{"1"}, say("a")}, 1, true, {"main-0", "main-1"}, 1},
           Case{"empty", {}, 1, true, {}, 0},
       }) {
    Core c;
    c.SetScripts(lines(t.script));
    Owner o;
    bool over = c.Exec(o);
    for (int i = 0; i < t.nexts; ++i) over = c.Next(o);
    EXPECT_EQ(over, t.over) << t.name;
    EXPECT_EQ(keys(c), t.backlog) << t.name;
    EXPECT_EQ(c.CurrentID(), t.currentID) << t.name;
  }
  // A core that never had SetScripts called ends at once and has no current line.
  Core none;  // no script at all
  Owner o;
  EXPECT_TRUE(none.Exec(o));
  EXPECT_FALSE(none.CurrentLine());
}

// The night's scold scenes: the misc page plays, is recorded as "misc-N",
// and an effect returns to the main page.
TEST(ScripterCore, MiscPageIsWalkedAndLeftByAnEffect) {
  Core c;
  c.SetScripts(lines({script::Skit{"1"}, say("question"), script::Know{"x"}, say("after")}),
               lines({script::Misc{"scold", "silent"}, say("scold"), script::Jump{"origin"}}));
  c.Register<script::Jump>([&c](Owner&, const script::Jump&) { c.ReturnToMain(0); });
  Owner o;
  EXPECT_FALSE(c.Exec(o));
  EXPECT_EQ(c.CurrentContinuousID(), 1);
  c.PlayMisc(0);
  EXPECT_TRUE(c.PlayingMisc());
  EXPECT_FALSE(c.Exec(o));
  EXPECT_EQ(c.CurrentContinuousID(), 1);  // the misc position
  EXPECT_EQ(std::get<script::Say>(*c.CurrentLine()).Statement, "scold");
  EXPECT_EQ(c.LastContinuousID(), 1);  // misc lines leave the main one alone
  EXPECT_FALSE(c.Next(o));             // jump to origin: back to main, from line 1
  EXPECT_FALSE(c.PlayingMisc());
  EXPECT_EQ(c.CurrentID(), 1);
  EXPECT_EQ(keys(c), (std::vector<std::string>{"main-0", "main-1", "misc-0", "misc-1", "misc-2", "main-1"}));
}

TEST(ScripterCore, BacklogKeysRoundTrip) {
  // Each entry is a page and a line index, and Keys renders it as "main-N" or "misc-N".
  Backlog b;
  b.Push(Page::Main, 0);
  b.Push(Page::Main, 17);
  b.Push(Page::Misc, 3);
  b.Push(Page::Main, 120);
  const std::vector<std::string> want = {"main-0", "main-17", "misc-3", "main-120"};
  EXPECT_EQ(b.Keys(), want);
  auto back = Backlog::FromKeys(want);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, b);

  // A key with a non-numeric index still parses, with index 0.
  auto lenient = Backlog::FromKeys({"main-x"});  // read as savedata::Parse reads it
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->Entries, (std::vector<BacklogEntry>{{Page::Main, 0}}));
  // An unknown page, a key without a dash, or an empty key rejects the whole list, and the error
  // names the offending key.
  for (const char* bad : {"side-1", "main", ""}) {
    auto r = Backlog::FromKeys({"main-1", bad});
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error().Text(), std::string("invalid backlog key: ") + bad);
  }
}

TEST(ScripterCore, LabelsAreIndexedOnceAndTheLaterLineWins) {
  Core c;
  c.SetScripts(lines({
                   script::Know{"x"},                                       // 0
                   script::Skit{"1"},                                       // 1
                   script::Label{"1", "moko", ""},                          // 2
                   script::If{"a", script::IfPredicate::TalkedTo, "moko"},  // 3
                   script::Else{"a"},                                       // 4
                   script::End{"a"},                                        // 5
                   script::Label{"1", "other", "other"},                    // 6
                   script::Label{"1", "moko", ""},                          // 7: same key as line 2
               }),
               lines({script::Skit{"1"}, script::Misc{"scold", "early"}}), dayLabel);
  // LabelTable hands back a copy, which the end of this test relies on.
  Labels l = c.LabelTable();
  struct Case {
    int type;
    std::string id, option, suboption;
    std::optional<int> line;
  };
  for (const Case& t : {Case{1, "1", "", "", 0},  // the misc page's skit 1 (its line 0) came later
                        Case{0, "1", "moko", "", 7}, Case{0, "1", "other", "other", 6},
                        Case{0, "1", "other", "", std::nullopt}, Case{2, "a", "else", "", 4},
                        Case{2, "a", "end", "", 5}, Case{2, "b", "end", "", std::nullopt},
                        Case{1, "2", "", "", std::nullopt}}) {
    EXPECT_EQ(l.Find(t.type, t.id, t.option, t.suboption), t.line) << t.type << " " << t.id << " " << t.option;
  }
  // The five keys are skit 1, label (moko), label (other, other), else a and end a. The Misc line
  // yields no label.
  EXPECT_EQ(l.Size(), 5u);

  // No label function is passed here, so the new table holds nothing.
  c.SetScripts(lines({say("x")}));  // a reload starts a new table
  EXPECT_EQ(c.LabelTable().Size(), 0u);
  EXPECT_EQ(l.Size(), 5u);  // a copy taken before keeps its own
}

TEST(ScripterCore, BlocksAndJumps) {
  Labels withElse, withoutElse, none;
  for (Labels* l : {&withElse, &withoutElse}) l->Set({2, "b", "end"}, 9);
  withElse.Set({2, "b", "else"}, 6);
  withElse.Set({1, "2"}, 4);
  withElse.Set({1, "3"}, 12);
  withElse.Set({1, "0"}, 0);

  struct Block {
    const Labels* labels;
    std::optional<int> skipIf, skipElse;
  };
  // With else at 6 and end at 9, SkipIfBranch gives the else line (6) and SkipElseBranch the line
  // before end (8). Without else both give 8. Without labels both give nothing.
  for (const Block& t : {Block{&withElse, 6, 8}, Block{&withoutElse, 8, 8}, Block{&none, std::nullopt, std::nullopt}}) {
    EXPECT_EQ(game::scripter::SkipIfBranch(*t.labels, 2, "b"), t.skipIf);
    EXPECT_EQ(game::scripter::SkipElseBranch(*t.labels, 2, "b"), t.skipElse);
  }

  struct Jump {
    const char* dest;
    const char* skit;
    std::optional<std::string> destination;
    std::optional<int> target;
  };
  // JumpDestination keeps a literal destination, turns "back" into the skit's own ID and "next"
  // into the skit ID plus one ("-1" gives "0"). "next" gives nothing for an ID that is no number
  // or for INT_MAX, where adding one would overflow. JumpTarget is the skit label's line minus
  // one: skit 2 at 4 gives 3, skit 3 at 12 gives 11 and skit 0 at 0 gives -1. A skit without a
  // label gives nothing.
  for (const Jump& t : {Jump{"back", "2", "2", 3}, Jump{"next", "2", "3", 11}, Jump{"next", "3", "4", std::nullopt},
                        Jump{"next", "intro", std::nullopt, std::nullopt}, Jump{"next", "-1", "0", -1},
                        Jump{"next", "2147483647", std::nullopt, std::nullopt}, Jump{"3", "2", "3", 11},
                        Jump{"missing", "2", "missing", std::nullopt}, Jump{"back", "", "", std::nullopt}}) {
    EXPECT_EQ(game::scripter::JumpDestination(t.dest, t.skit), t.destination) << t.dest << " " << t.skit;
    EXPECT_EQ(game::scripter::JumpTarget(withElse, 1, t.dest, t.skit), t.target) << t.dest << " " << t.skit;
  }
}

// A jump run by the own-effects hook lands on the skit line itself, which
// then runs: the day and night layers' way of moving the walk.
TEST(ScripterCore, JumpFromTheHookRunsTheSkitLineNext) {
  Core c;
  c.SetScripts(lines({script::Skit{"1"}, say("one"), script::Jump{"next"}, script::Skit{"0"}, say("skipped"),
                      script::Skit{"2"}, say("two")}),
               nullptr, dayLabel);
  std::string skit;
  auto own = [&](const Cmd& line, bool) {
    // The hook remembers the last skit entered, because "next" is resolved relative to it.
    if (const auto* s = std::get_if<script::Skit>(&line)) skit = s->ID;
    if (const auto* j = std::get_if<script::Jump>(&line))
      if (auto to = game::scripter::JumpTarget(c.LabelTable(), 1, j->Destination, skit)) c.SetCurrentID(*to);
  };
  Owner o;
  EXPECT_FALSE(c.Exec(o, own));
  EXPECT_FALSE(c.Next(o, own));
  EXPECT_EQ(skit, "2");
  EXPECT_EQ(std::get<script::Say>(*c.CurrentLine()).Statement, "two");
  EXPECT_EQ(keys(c), (std::vector<std::string>{"main-0", "main-1", "main-2", "main-5", "main-6"}));
}

// A walk that comes back to a line before any line waits would spin for
// ever: the second visit is a fault naming the line. Coming back after a
// line waited is a new walk and fine.
TEST(ScripterCore, LineRunTwiceInOneWalkIsAFault) {
  struct Case {
    const char* name;
    std::vector<Cmd> main, misc;
    bool playMisc;
    const char* fault;  // nullptr: the walk stops at a line
  };
  for (const Case& t : {
           Case{"jump to its own skit", {script::Skit{"1"}, script::Know{"x"}, script::Jump{"1"}}, {}, false,
                "endless loop with no waiting line: main-0"},
           Case{"two skits jumping to each other",
                {say("a"), script::Skit{"1"}, script::Jump{"2"}, script::Skit{"2"}, script::Jump{"1"}}, {}, false,
                "endless loop with no waiting line: main-1"},
           Case{"misc page sent back to its start", {say("a")}, {script::Misc{"scold", "x"}, script::Know{"x"}, script::Jump{"1"}},
                true, "endless loop with no waiting line: misc-1"},
           Case{"a line waits before the jump", {script::Skit{"1"}, say("a"), script::Jump{"1"}}, {}, false, nullptr},
       }) {
    Core c;
    // A misc page is set only for cases that list misc lines.
    c.SetScripts(lines(t.main), t.misc.empty() ? nullptr : lines(t.misc), dayLabel);
    std::string skit;
    auto own = [&](const Cmd& line, bool) {
      if (const auto* s = std::get_if<script::Skit>(&line)) skit = s->ID;
      const auto* j = std::get_if<script::Jump>(&line);
      // On the misc page the jump's destination minus one goes to PlayMisc. On the main page it
      // goes through JumpTarget as in the day layer.
      if (j && c.PlayingMisc()) c.PlayMisc(-1 + std::stoi(j->Destination));
      else if (j)
        if (auto to = game::scripter::JumpTarget(c.LabelTable(), 1, j->Destination, skit)) c.SetCurrentID(*to);
    };
    Owner o;
    if (t.playMisc) c.PlayMisc(0);
    try {
      // The last case's jump returns to skit 1, and the Say after it waits again, so both calls
      // stop at a line without a fault.
      EXPECT_FALSE(c.Exec(o, own)) << t.name;
      EXPECT_FALSE(c.Next(o, own)) << t.name;
      EXPECT_EQ(t.fault, nullptr) << t.name << ": no fault";
    } catch (const util::Fault& f) {
      // A fault in a case that expects none is compared with "" and so fails the test.
      EXPECT_STREQ(f.what(), t.fault ? t.fault : "") << t.name;
    }
  }
}

// Resume replays the backlog without recording it; lines before the
// second-to-last continuous entry run in history mode.
TEST(ScripterCore, ResumeReplaysTheBacklogWithAHistoryLimit) {
  struct Case {
    const char* name;
    std::vector<BacklogEntry> backlog;
    std::vector<std::string> calls;
  };
  // The continuous lines are at 1, 3 and 5, with a Know before each.
  const std::vector<Cmd> script = {script::Know{"a"}, say("one"), script::Know{"b"}, say("two"),
                                   script::Know{"c"}, say("three")};
  for (const Case& t : {
           Case{"three lines", {{Page::Main, 0}, {Page::Main, 1}, {Page::Main, 2}, {Page::Main, 3}, {Page::Main, 4}, {Page::Main, 5}},
                {"always a", "always b", "always c", "full c"}},
           Case{"one line", {{Page::Main, 0}, {Page::Main, 1}}, {"always a", "full a"}},
           Case{"outside the list", {{Page::Main, 0}, {Page::Main, 40}, {Page::Misc, 0}, {Page::Main, 1}},
                {"always a", "full a"}},
           // A jump back revisited lines 0 and 1 after line 3: they are the
           // last entries and run in full although their indexes are below 3.
           Case{"after a jump back", {{Page::Main, 0}, {Page::Main, 1}, {Page::Main, 2}, {Page::Main, 3}, {Page::Main, 0}, {Page::Main, 1}},
                {"always a", "always b", "always a", "full a"}},
       }) {
    Core c;
    c.SetScripts(lines(script));
    c.Register<script::Know>([](Owner& o, const script::Know& k) { o.calls.push_back("always " + k.Target); });
    // The effect registered with false is left out in history mode, while the first one runs on
    // every replayed line.
    c.Register<script::Know>([](Owner& o, const script::Know& k) { o.calls.push_back("full " + k.Target); }, false);
    c.Backlog.Entries = t.backlog;
    Owner o;
    c.Resume(o);
    EXPECT_EQ(o.calls, t.calls) << t.name;
    // The replay leaves the backlog exactly as it was given, adding no keys.
    EXPECT_EQ(c.Backlog.Entries, t.backlog) << t.name;
    // The continuous position ends on the last backlog entry's index.
    EXPECT_EQ(c.CurrentContinuousID(), t.backlog.back().index) << t.name;
  }
}
