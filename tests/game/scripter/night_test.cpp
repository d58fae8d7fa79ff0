// The night scripter: the replies offered for a line, the judge of a reply,
// scold scenes and their return to the exchange, jumps and the backlog.
#include "game/scripter/night/night.h"

#include <gtest/gtest.h>

#include <map>

#include "game/script/catalogs.h"
#include "game/state/night/night.h"
#include "support/support.h"

namespace script = game::script;
using game::scripter::Candidate;
using game::scripter::Verdict;

namespace {

// Scripts held in memory: "night<N>.csv" and "misc.csv".
class MemoryLoader final : public script::NightLoader, public lib::FileSystem {
 public:
  // The transparent std::less<> lets find take a string_view path without building a std::string
  // key.
  std::map<std::string, std::string, std::less<>> files;

  // The loader is its own file system, so script reads go through ReadFile below and never touch
  // the disk.
  const lib::FileSystem& FS() const override { return *this; }
  // The language argument is ignored; night 1 maps to "night1.csv", the key load() fills.
  std::string Path(int id, std::string_view) const override { return "night" + std::to_string(id) + ".csv"; }
  std::string MiscPath(std::string_view) const override { return "misc.csv"; }
  util::Result<std::string_view> ReadFile(std::string_view path) const override {
    auto it = files.find(path);
    // The text "open <path>: file does not exist" is what LoadErrorsAreReturnedUnchanged expects
    // back for a missing misc.csv.
    if (it == files.end()) return util::Failf("open {}: file does not exist", path);
    // The view refers to the string held in the map, so it stays usable only while that entry is
    // neither erased nor reassigned.
    return std::string_view(it->second);
  }
};

// One scold scene per reason; each says its reason's initial and returns.
const char* kMisc =
    "misc,scold,wrong_answer\ncake,desk-up\nq,sorry,sorry\ns,angry,W\njump,origin\n"
    "misc,scold,silent\ncake,desk-up\nq,sorry,sorry\ns,serious,S\njump,origin\n"
    "misc,scold,early\ncake,desk-up\nq,sorry,sorry\ns,angry,E\njump,origin\n"
    "misc,scold,noisy\ncake,desk-up\nq,sorry,sorry\ns,bored,N\njump,origin\n";

class NightScripterTest : public ::testing::Test {
 protected:
  // fixed_ is declared before catalogs_, so it is fully built when catalogs_ takes it; swapping
  // the two declarations would hand catalogs_ an object not yet constructed.
  NightScripterTest() : catalogs_(fixed_) {}

  // Builds a fresh loader and scripter for each call, so cases share no loaded scripts. A failed
  // Load is reported with its error text, but the scripter is still returned and the case goes on.
  game::scripter::Night load(const std::string& main, const std::string& misc = kMisc) {
    auto loader = std::make_shared<MemoryLoader>();
    loader->files["night1.csv"] = main;
    loader->files["misc.csv"] = misc;
    game::scripter::Night s;
    s.ID = 1;
    s.Lang = "en";
    s.Loader = loader;
    auto st = s.Load();
    // The error is read only when the status failed, so a successful load adds an empty message.
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return s;
  }

  // Current() throws a Fault when no line is current (see PositionsBeforeAndAfterTheFirstLine), so
  // the placeholder keeps comparisons from throwing.
  static std::string said(const game::scripter::Night& s) {
    return s.HasCurrent() ? script::Message(s.Current()) : "<none>";
  }

  // One state and one scolds record per fixture; JudgesRepliesLineByLine uses its own scolds per
  // case instead, so offences never carry from one case into the next.
  game::state::Night state_;
  game::savedata::Scolds scolds_;
  // The third list names every reply the cases send; "nop" is not among them.
  script::FixedCatalogs fixed_{{}, {}, {"yes", "no", "wrong", "sorry", "sou", "good"}};
  script::ScopedCatalogs catalogs_;
};

using Keys = std::vector<std::string>;

struct Step {
  std::string id;  // the reply, "" for none
  // false means the reply came while the words were still floating in, which is judged early
  // unless the reply is also wrong.
  bool onTime;
  std::string said;  // the line current afterwards
  std::string dead = {};  // the reason, when the reply kills
};

// Each case loads its script, runs to the first line, then feeds the steps in order, checking the
// line said and any death after each.
struct Case {
  const char* name;
  const char* script;
  std::string first;  // the line said first
  std::vector<Step> steps;
};

}  // namespace

// Trace of the first case: "no" at Q is wrong, so the wrong_answer scene says W; "sorry" lets that
// scene reach jump,origin and return to Q; "yes" moves on to After. In the noisy case the third
// straight reply to a remark plays N, and after the return to 3 the count starts again, so the
// next "yes" is accepted.
TEST_F(NightScripterTest, JudgesRepliesLineByLine) {
  const Case cases[] = {
      {"wrong reply at a question, then the exchange again",
       "skit,1\nq,yes|no,yes\ns,n,Q\ns,n,After\n",
       "Q",
       {{"no", true, "W"}, {"sorry", true, "Q"}, {"yes", true, "After"}}},
      {"right reply goes to its label",
       "skit,2\nq,yes|no,yes|no\ns,n,Q\nlabel,2,no\ns,n,No\nlabel,2,yes\ns,n,Yes\n",
       "Q",
       {{"yes", true, "Yes"}}},
      {"right reply without a label goes to the next line",
       "skit,2\nq,yes|no,yes|no\ns,n,Q\ns,n,Next\nlabel,2,no\ns,n,No\n",
       "Q",
       {{"yes", true, "Next"}}},
      {"a label of another skit is not taken",
       "skit,2\nq,yes|no,yes\ns,n,Q\ns,n,Next\nlabel,3,yes\ns,n,Three\n",
       "Q",
       {{"yes", true, "Next"}}},
      {"silence at a remark is accepted",
       "allow,yes|wrong,yes\ns,n,A\ns,n,B\n",
       "A",
       {{"", true, "B"}}},
      {"a reply not allowed at a remark is wrong",
       "allow,yes|wrong,yes\ns,n,A\ns,n,B\n",
       "A",
       {{"wrong", true, "W"}, {"sorry", true, "A"}, {"yes", true, "B"}}},
      {"silence at a question, even with nop available",
       "skit,1\nq,yes|no,yes|nop\ns,n,Q\nlabel,1,nop\ns,n,Nop\n",
       "Q",
       {{"", true, "S"}}},
      {"a reply while the words float in is early",
       "allow,yes,yes\ns,n,A\ns,n,B\n",
       "A",
       {{"yes", false, "E"}, {"sorry", true, "A"}, {"yes", true, "B"}}},
      {"wrong beats early",
       "q,yes|no,yes\ns,n,Q\n",
       "Q",
       {{"no", false, "W"}}},
      {"a reply offered nowhere is accepted",
       "q,yes|no,yes\ns,n,Q\ns,n,Next\n",
       "Q",
       {{"good", true, "Next"}}},
      {"the third reply in a row to remarks is noisy, and the count starts again",
       "allow,yes,yes\ns,n,1\nallow,yes,yes\ns,n,2\nallow,yes,yes\ns,n,3\nallow,yes,yes\ns,n,4\ns,n,5\n",
       "1",
       {{"yes", true, "2"}, {"yes", true, "3"}, {"yes", true, "N"}, {"sorry", true, "3"}, {"yes", true, "4"}}},
      {"leaving a remark unanswered resets the count",
       "allow,yes,yes\ns,n,1\nallow,yes,yes\ns,n,2\nallow,yes,yes\ns,n,3\nallow,yes,yes\ns,n,4\ns,n,5\n",
       "1",
       {{"yes", true, "2"}, {"", true, "3"}, {"yes", true, "4"}, {"yes", true, "5"}}},
      {"replies to questions neither count nor reset",
       "allow,yes,yes\ns,n,1\nallow,yes,yes\ns,n,2\nq,yes,yes\ns,n,Q\nallow,yes,yes\ns,n,3\ns,n,4\n",
       "1",
       {{"yes", true, "2"}, {"yes", true, "Q"}, {"yes", true, "3"}, {"yes", true, "N"}}},
      {"a second offence of a kind kills; another kind still gets its first scene",
       "q,yes|no,yes\ns,n,Q1\nq,yes|no,yes\ns,n,Q2\n",
       "Q1",
       {{"no", true, "W"},
        {"sorry", true, "Q1"},
        {"yes", true, "Q2"},
        {"", true, "S"},
        {"sorry", true, "Q2"},
        {"no", true, "Q2", "wrong_answer"}}},
      {"an offence inside a scold scene starts its own scene",
       "q,yes|no,yes\ns,n,Q\ns,n,After\n",
       "Q",
       {{"no", true, "W"}, {"", true, "S"}, {"sorry", true, "Q"}, {"yes", true, "After"}}},
      {"next goes from skit 2 into skit 3, where labels are found under 3",
       "skit,2\njump,next\nskit,4\ns,n,Four\nskit,3\nq,yes|no,yes|no\ns,n,Q3\nlabel,3,yes\ns,n,Yes3\n"
       "label,2,yes\ns,n,Yes2\n",
       "Q3",
       {{"yes", true, "Yes3"}}},
      {"back replays the current skit",
       "skit,1\ns,n,A\njump,back\n",
       "A",
       {{"", true, "A"}}},
      {"a jump to a missing skit does nothing",
       "skit,1\njump,9\ns,n,After\nskit,9b\ns,n,Nine\n",
       "After",
       {}},
      {"next from a skit that is not a number does nothing",
       "skit,7a\njump,next\ns,n,After\nskit,8\ns,n,Eight\n",
       "After",
       {}},
      {"origin outside a scold scene does nothing",
       "s,n,A\njump,origin\ns,n,B\n",
       "A",
       {{"", true, "B"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = load(c.script);
    // A fresh scolds record per case, so the second-offence case starts with no scene played for
    // any reason.
    game::savedata::Scolds scolds;
    s.Exec(state_);
    EXPECT_EQ(said(s), c.first);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const auto& step = c.steps[i];
      SCOPED_TRACE("reply " + std::to_string(i) + " \"" + step.id + "\"");
      // step.onTime is passed through, so the cases can test both an early and an on-time reply
      // with the same id.
      Verdict v = s.Answer(state_, step.id, step.onTime, scolds);
      // Name() turns the death reason into its scold name, which is compared with the expected one
      // such as "wrong_answer".
      EXPECT_EQ(v.Death ? game::scripter::Name(*v.Death) : "", step.dead);
      EXPECT_EQ(said(s), step.said);
    }
  }
}

// Each candidate pairs a reply with whether it is accepted. At A, allow offers yes|wrong and
// accepts only yes. At Q, the q and allow commands before it add up to yes, no, wrong, sou in
// command order.
TEST_F(NightScripterTest, CandidatesAreTheRepliesSetUpSinceTheLastLine) {
  auto s = load("allow,yes|wrong,yes\ns,n,A\nq,yes|no|wrong,yes|nop\nallow,sou,sou\ns,n,Q\ns,n,Plain\n");
  s.Exec(state_);
  EXPECT_EQ(s.Candidates, (std::vector<Candidate>{{"yes", true}, {"wrong", false}}));
  EXPECT_FALSE(s.IsQuestion);
  // Silence at the remark A is accepted, so the walk moves on to Q.
  s.Answer(state_, "", true, scolds_);
  EXPECT_EQ(said(s), "Q");
  EXPECT_TRUE(s.IsQuestion);
  // "nop" is available but never offered; candidates keep command order.
  EXPECT_EQ(s.Candidates, (std::vector<Candidate>{{"yes", true}, {"no", false}, {"wrong", false}, {"sou", true}}));
  s.Answer(state_, "yes", true, scolds_);
  EXPECT_TRUE(s.Candidates.empty());
  EXPECT_FALSE(s.IsQuestion);
}

TEST_F(NightScripterTest, ScoldSceneSavesAndRestoresThePicture) {
  auto s = load("play,night,coffee\ncake,desk-down\naction,study|tonton\nq,yes|no,yes\ns,n,Q\ns,n,After\n");
  s.Exec(state_);
  EXPECT_EQ(s.OriginID(), 0);
  EXPECT_EQ(s.CurrentID(), 4);
  s.Answer(state_, "no", true, scolds_);
  EXPECT_TRUE(s.PlayingMisc());
  EXPECT_EQ(s.ScoldReason, game::scripter::ScoldKind::WrongAnswer);
  EXPECT_EQ(s.Cake, "desk-up");
  EXPECT_EQ(s.CurrentID(), 3);  // the misc position while a scene plays
  // A played scene is recorded with a count of 0, which is what lets a later offence of the same
  // kind end the night.
  EXPECT_EQ(scolds_, (game::savedata::Scolds{{{"wrong_answer", 0}}}));
  // An early "sorry" inside the scene: its own scene, the main picture still saved.
  s.Answer(state_, "sorry", false, scolds_);
  EXPECT_EQ(said(s), "E");
  EXPECT_EQ(s.ScoldReason, game::scripter::ScoldKind::Early);
  s.Answer(state_, "sorry", true, scolds_);
  EXPECT_FALSE(s.PlayingMisc());
  // The picture comes back as it was before the first scene: desk-down rather than the desk-up set
  // by either scene, with the actions replayed from the exchange.
  EXPECT_EQ(s.Cake, "desk-down");
  EXPECT_EQ(s.Actions, (std::vector<std::string>{"default", "study", "tonton"}));
  EXPECT_EQ(said(s), "Q");
  EXPECT_EQ(s.Backlog.Keys(), (Keys{"main-0", "main-1", "main-2", "main-3", "main-4",  // the exchange
                                    "misc-0", "misc-1", "misc-2", "misc-3",           // wrong_answer
                                    "misc-10", "misc-11", "misc-12", "misc-13",       // early
                                    "misc-14",                                        // its jump to origin
                                    "main-0", "main-1", "main-2", "main-3", "main-4"}));
}

// A count already present for wrong_answer makes this offence a death: the verdict carries the
// reason, the count goes to 1, the cake turns up, no scene plays, and A stays current.
TEST_F(NightScripterTest, DeathTurnsTheCakeAndLeavesTheScriptWhereItIs) {
  auto s = load("cake,desk-down\nallow,yes|wrong,yes\ns,n,A\ns,n,B\n");
  s.Exec(state_);
  scolds_["wrong_answer"] = 0;  // scolded before a retry
  EXPECT_EQ(s.Answer(state_, "wrong", true, scolds_), (Verdict{game::scripter::ScoldKind::WrongAnswer}));
  EXPECT_EQ(s.Cake, "desk-up");
  EXPECT_FALSE(s.PlayingMisc());
  EXPECT_EQ(said(s), "A");
  EXPECT_EQ(scolds_["wrong_answer"], 1);
}

TEST_F(NightScripterTest, MissingScoldSceneIsAFault) {
  // The misc script has only a wrong_answer scene, so silence at the question, which needs the
  // silent scene, throws a Fault that names the reason.
  auto s = load("q,yes,yes\ns,n,Q\n", "misc,scold,wrong_answer\njump,origin\n");
  s.Exec(state_);
  try {
    s.Answer(state_, "", true, scolds_);
    FAIL() << "no fault";
  } catch (const util::Fault& f) {
    EXPECT_STREQ(f.what(), "no scold scene found: silent");
  }
}

// A jump cycle with no line to wait for is a fault naming the file and line,
// whether the walk gets there by moving on or by the branch of a reply.
TEST_F(NightScripterTest, LoopWithoutWaitingLineIsAFault) {
  struct Case {
    const char* name;
    const char* reply;
    const char* fault;  // nullptr: no fault
  };
  // "yes" branches through a blank line into skit 2, whose jump,back replays skit 2 with no line
  // to stop at, so the fault names the skit,2 line, the sixth counting the blank one. "no" jumps
  // to skit 3, where A waits each time round.
  const char* script = "skit,1\nq,yes|no,yes|no\ns,n,Q\nlabel,1,yes\n\nskit,2\njump,back\nlabel,1,no\njump,3\nskit,3\ns,n,A\njump,back\n";
  for (const Case& t : {
           Case{"branch into a skit that jumps back", "yes", "demo/night1.csv line 6"},
           Case{"a line waits in the cycle", "no", nullptr},
       }) {
    auto s = load(script);
    try {
      // The second Answer leaves A, so the "no" case passes through jump,back and shows a cycle
      // that contains a waiting line is allowed.
      EXPECT_FALSE(s.Exec(state_));
      s.Answer(state_, t.reply, true, scolds_);
      s.Answer(state_, "", true, scolds_);
      EXPECT_EQ(t.fault, nullptr) << t.name << ": no fault";
    } catch (const util::Fault& f) {
      // When no fault is expected, the expected text ends after the colon and cannot match, so any
      // thrown fault fails the case.
      EXPECT_EQ(f.what(), std::string("endless loop with no waiting line: ") + (t.fault ? t.fault : "")) << t.name;
    }
  }
}

// Before Exec nothing is current. After it, CurrentID 0 stands both for the line First and for
// nothing yet.
TEST_F(NightScripterTest, PositionsBeforeAndAfterTheFirstLine) {
  auto before = load("cake,desk-up\ns,n,A\n");
  EXPECT_FALSE(before.HasCurrent());
  EXPECT_THROW((void)before.Current(), util::Fault);
  auto s = load("s,n,First\nq,yes,yes\ns,n,Q\ngoto,demoend\n");
  EXPECT_FALSE(s.Exec(state_));
  // The first line is continuous: its index 0 is also "nothing yet".
  EXPECT_EQ(s.CurrentID(), 0);
  EXPECT_EQ(said(s), "First");
  s.Answer(state_, "", true, scolds_);
  EXPECT_EQ(s.CurrentID(), 2);
  EXPECT_EQ(s.OriginID(), 1);
  EXPECT_FALSE(s.IsOver());
  // The goto is the last line: the walk reports the end.
  s.Answer(state_, "yes", true, scolds_);
  // "yes" reaches the goto, the last line: the walk is over at position 3 while Q remains the last
  // line said.
  EXPECT_TRUE(s.IsOver());
  EXPECT_EQ(s.Position(), 3);
  EXPECT_EQ(said(s), "Q");
}

// The default destination is the scene of the first goto. Instants are the script's commands other
// than spoken lines: skit, play and both gotos, four in all.
TEST_F(NightScripterTest, DestinationInstantsAndTheStateEffects) {
  auto s = load("skit,1\ns,n,A\nplay,night,coffee\ngoto,day,2\ns,n,B\ngoto,demoend\n");
  EXPECT_EQ(s.DefaultDestination()->SceneName, "day");
  auto instants = s.Instants();
  ASSERT_EQ(instants.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<script::Skit>(instants[0]));
  EXPECT_TRUE(std::holds_alternative<script::GoTo>(instants[3]));
  std::vector<std::string> ran;
  // The handler runs when the walk passes a GoTo. Leaving A passes only "goto,day" before stopping
  // at B, so demoend never reaches it.
  s.Register<script::GoTo>([&](game::state::Night&, const script::GoTo& g) { ran.push_back(g.SceneName); });
  s.Exec(state_);
  s.Answer(state_, "", true, scolds_);
  EXPECT_EQ(ran, (std::vector<std::string>{"day"}));
  // A script without any goto has no default destination.
  EXPECT_EQ(load("s,n,A\n").DefaultDestination(), std::nullopt);
}

// Each script's label positions count lines within that script: the main branch label sits at 1,
// but the misc one at 2 is registered later and replaces it.
TEST_F(NightScripterTest, LabelsOfBothScriptsShareOneTable) {
  auto s = load("skit,1\nlabel,1,yes\nskit,2\n", "misc,scold,silent\nskit,9\nlabel,1,yes\n");
  const auto& labels = s.LabelTable();
  EXPECT_EQ(labels.Find(Type(game::scripter::NightLabel::Skit), "1"), 0);
  EXPECT_EQ(labels.Find(Type(game::scripter::NightLabel::Skit), "2"), 2);
  // The misc script's label is later and wins; its skit lines are not skits.
  EXPECT_EQ(labels.Find(Type(game::scripter::NightLabel::Branch), "1", "yes"), 2);
  EXPECT_EQ(labels.Find(Type(game::scripter::NightLabel::Skit), "9"), std::nullopt);
  EXPECT_EQ(labels.Find(Type(game::scripter::NightLabel::Misc), "scold", "silent"), 0);
}

TEST_F(NightScripterTest, LoadErrorsAreReturnedUnchanged) {
  // Lang is left unset here, which load() otherwise fills with "en".
  auto loader = std::make_shared<MemoryLoader>();
  loader->files["night1.csv"] = "s,n,A\n";
  game::scripter::Night s;
  s.ID = 1;
  s.Loader = loader;
  auto st = s.Load();
  ASSERT_FALSE(st);
  // The loader's own failure text comes back with nothing added.
  EXPECT_EQ(st.error().Text(), "open misc.csv: file does not exist");
  loader->files["misc.csv"] = kMisc;
  loader->files["night1.csv"] = "animation,yawn\n";
  st = s.Load();
  ASSERT_FALSE(st);
  // A parse failure is wrapped twice with context, naming the night number.
  EXPECT_EQ(st.error().Text(),
            "failed to load script(night 1): failed to load night script: invalid animation name: yawn");
  // After a failed Load no scripts are kept.
  EXPECT_EQ(s.Scripts(), nullptr);
}
