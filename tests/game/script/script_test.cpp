/*
 * Checks the parsers that turn CSV text into lists of commands for three kinds of script (story or
 * "basic", day and night), and the loaders that read those files from per-language folders. Most
 * tests are tables of cases run through runCases: each case is parsed and either its full error
 * text is compared or a check runs on the resulting list. Speaker, face and reply rules depend on
 * catalogs that the fixture installs with ScopedCatalogs; without them, no speaker id is known.
 * Errors are nested: each layer adds its own prefix and keeps the inner error as its cause.
 */
#include "game/script/script.h"

#include <functional>

#include <gtest/gtest.h>

#include "lib/fs.h"
#include "support/assets.h"

namespace game::script {
namespace {

// The shipped ids, enough for every rule that consults a catalogue.
FixedCatalogs shippedCatalogs() {
  // The tests show the roles of the three lists. The first supplies the speakers that say rows and
  // know accept. Hide, pinch and health targets must be in the second, so yorie is refused there.
  // q and allow candidates come from the third.
  return FixedCatalogs({"m", "rin", "moko", "taki", "chio", "yorie"}, {"rin", "chio", "taki", "moko"},
                       {"silent", "yes", "no", "wrong", "sorry", "good", "no_good", "nothing", "thanks", "iranai",
                        "sou", "why", "why_you_eat"});
}

class ScriptTest : public ::testing::Test {
 protected:
  FixedCatalogs catalogs_ = shippedCatalogs();
  // Declared after catalogs_, so it is built from an already initialised member. The catalogs stay
  // installed for the whole test.
  ScopedCatalogs scoped_{catalogs_};
};

template <class V>
struct Case {
  const char* name;
  std::string csv;
  // The expected error is compared with the full Text(), so every prefix in the chain must match.
  std::string error;  // the whole chain; empty: loads
  // Runs only when the parse succeeded, on the parsed command list.
  std::function<void(const std::vector<V>&)> check = nullptr;
};

template <class V, class Parse>
void runCases(const std::vector<Case<V>>& cases, Parse parse) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = parse(c.csv);
    if (!c.error.empty()) {
      ASSERT_FALSE(got.has_value()) << c.csv;
      EXPECT_EQ(got.error().Text(), c.error);
      continue;
    }
    ASSERT_TRUE(got.has_value()) << got.error().Text();
    // The first * takes the result's value, a handle to the list, and the second reaches the
    // vector itself.
    if (c.check) c.check(**got);
  }
}

template <class T, class V>
const T& only(const std::vector<V>& s) {
  EXPECT_EQ(s.size(), 1u);
  const T* p = s.empty() ? nullptr : std::get_if<T>(&s[0]);
  if (!p) {
    ADD_FAILURE() << "wrong kind";
    static const T none{};
    return none;
  }
  return *p;
}

// These are the outermost prefixes; the kind and id come from the parse call, e.g.
// ParseBasicScript(csv, "prologue") gives "basic prologue".
const std::string kB = "failed to load script(basic prologue): ";
const std::string kD = "failed to load script(day 1): ";
const std::string kN = "failed to load script(night 1): ";

TEST_F(ScriptTest, StoryRows) {
  using C = Case<BasicScript>;
  // Only the command word is trimmed, including tabs and U+3000; other fields keep their spaces ("
  // 1"). A leading "#" marks a comment only in column one. An unknown word fails with "failed to
  // find", while bad fields fail with "failed to load". CSV syntax errors come back without the
  // script prefix.
  std::vector<C> cases = {
      {"MisspeltWord", "skit,1\nskt,2\n", kB + "failed to find basic script: unknown basic command: skt"},
      {"TrimmedWord", "  skit  ,1\n", "", [](auto& s) { EXPECT_EQ(only<Skit>(s).ID, "1"); }},
      {"TabsAndIdeographicSpaceTrimmed", "\tskit\u3000,1\n", "", [](auto& s) { EXPECT_EQ(only<Skit>(s).ID, "1"); }},
      {"OtherFieldsNotTrimmed", "skit, 1\n", "", [](auto& s) { EXPECT_EQ(only<Skit>(s).ID, " 1"); }},
      {"IndentedHashIsAWord", "  #note,x\n", kB + "failed to find basic script: unknown basic command: #note"},
      {"CommentAndBlanksTakeNoPosition", "# c\n\n,,,\n   \nskit,1\n\ncenter,hi\n", "",
       [](auto& s) {
         // "# c", the empty line, ",,," and the all-space line are all dropped, leaving only skit
         // and center.
         ASSERT_EQ(s.size(), 2u);
         EXPECT_TRUE(std::holds_alternative<Skit>(s[0]));
         EXPECT_TRUE(std::holds_alternative<Center>(s[1]));
       }},
      {"CenterOverTwoLines", "center,\"Chapter 1\nThe drawer\"\n", "",
       [](auto& s) { EXPECT_EQ(only<Center>(s).Statement, "Chapter 1\nThe drawer"); }},
      {"Wait", "wait,2\n", "", [](auto& s) { EXPECT_EQ(only<BasicWait>(s).Seconds, 2); }},
      {"WaitNotANumber", "wait,two\n", kB + "failed to load basic script: invalid whole number: \"two\""},
      {"WaitTooLong", "wait,99999999\n", kB + "failed to load basic script: wait seconds out of range: [wait 99999999]"},
      {"WaitMissingField", "wait\n", kB + "failed to load basic script: row [wait] has 1 fields, needs 2"},
      {"Chapter", "chapter,1\n", "", [](auto& s) { EXPECT_EQ(only<Chapter>(s).ID, "1"); }},
      {"FxIsNotStory", "fx,swallow\n", kB + "failed to find basic script: unknown basic command: fx"},
      {"LabelIsNotStory", "label,a\n", kB + "failed to find basic script: unknown basic command: label"},
      {"WordsAreCaseSensitive", "Skit,1\n", kB + "failed to find basic script: unknown basic command: Skit"},
      {"Say", "rin,\"Hello, you.\"\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Say>(s).SpeakerID, "rin");
         EXPECT_EQ(only<Say>(s).Statement, "Hello, you.");
       }},
      {"SayThirdField", "rin,hi,there\n", kB + "failed to load basic script: invalid say row: [rin hi there]"},
      {"SayAlone", "rin\n", kB + "failed to load basic script: invalid say row: [rin]"},
      {"Know", "know,moko\n", "", [](auto& s) { EXPECT_EQ(only<Know>(s).Target, "moko"); }},
      {"KnowUnknown", "know,nobody\n", kB + "failed to load basic script: unknown know target: nobody"},
      {"PlayAlone", "play\n", "",
       [](auto& s) {
         // A bare play row is allowed, with both fields left empty.
         EXPECT_EQ(only<Play>(s).Directory, "");
         EXPECT_EQ(only<Play>(s).ID, "");
       }},
      {"Play", "play,day,theme\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Play>(s).Directory, "day");
         EXPECT_EQ(only<Play>(s).ID, "theme");
       }},
      {"PlayWithoutID", "play,day\n", kB + "failed to load basic script: row [play day] has 2 fields, needs 3"},
      {"GoToEmptyThird", "goto,demoend,\n", "",
       [](auto& s) {
         // The third goto field is optional: a trailing empty field and two fields both give an
         // empty ID.
         EXPECT_EQ(only<GoTo>(s).SceneName, "demoend");
         EXPECT_EQ(only<GoTo>(s).ID, "");
       }},
      {"GoToTwoFields", "goto,demoend\n", "", [](auto& s) { EXPECT_EQ(only<GoTo>(s).ID, ""); }},
      {"GoToWithID", "goto,day,1\n", "", [](auto& s) { EXPECT_EQ(only<GoTo>(s).ID, "1"); }},
      {"ActionAlone", "action\n", "", [](auto& s) { EXPECT_EQ(only<Action>(s).Names, (std::vector<std::string>{""})); }},
      {"ActionEmpty", "action,\n", "", [](auto& s) { EXPECT_EQ(only<Action>(s).Names, (std::vector<std::string>{""})); }},
      {"ActionTwo", "action,study|patapata\n", "",
       [](auto& s) { EXPECT_EQ(only<Action>(s).Names, (std::vector<std::string>{"study", "patapata"})); }},
      {"Cake", "cake,desk\n", "", [](auto& s) { EXPECT_EQ(only<Cake>(s).Name, "desk"); }},
      {"Test", "test_ignore,12,-3\n", "",
       [](auto& s) {
         // Both counts are signed whole numbers, so -3 is accepted.
         EXPECT_EQ(only<script::Test>(s).Original, 12);
         EXPECT_EQ(only<script::Test>(s).Localized, -3);
       }},
      {"TestBadOriginal", "test_ignore,x,1\n",
       kB + "failed to load basic script: failed to parse test_ignore original count: [test_ignore x 1]"},
      {"TestBadTranslated", "test_ignore,1,x\n",
       kB + "failed to load basic script: failed to parse test_ignore translated count: [test_ignore 1 x]"},
      {"TestMissingField", "test_ignore,1\n", kB + "failed to load basic script: row [test_ignore 1] has 2 fields, needs 3"},
      {"SkitAlone", "skit\n", kB + "failed to load basic script: row [skit] has 1 fields, needs 2"},
      {"CsvErrorUnwrapped", "skit,1\nskit,a\"b\n", "csv line 2, column 7: quote in an unquoted field"},
  };
  runCases<BasicScript>(cases, [](const std::string& csv) { return ParseBasicScript(csv, "prologue"); });
}

TEST_F(ScriptTest, DayRows) {
  using C = Case<DayScript>;
  // In day scripts, a bg option is needed only when an effect is given: fade takes in, quake takes
  // light, and an empty effect drops the option. show reads name and expression pairs, pose needs
  // a target only for pinch, and hide accepts only ids from the second catalog list.
  std::vector<C> cases = {
      {"BGBlack", "bg,black\n", "",
       [](auto& s) {
         EXPECT_EQ(only<BG>(s).Name, "black");
         EXPECT_EQ(only<BG>(s).Effect, "");
       }},
      {"BGFadeIn", "bg,room,fade,in\n", "",
       [](auto& s) {
         EXPECT_EQ(only<BG>(s).Effect, "fade");
         EXPECT_EQ(only<BG>(s).Option, "in");
       }},
      {"BGQuakeLight", "bg,room,quake,light\n", "", [](auto& s) { EXPECT_EQ(only<BG>(s).Option, "light"); }},
      {"BGNoEffectIgnoresOption", "bg,room,,in\n", "", [](auto& s) { EXPECT_EQ(only<BG>(s).Option, ""); }},
      {"BGFadeWithoutOption", "bg,room,fade\n", kD + "failed to load day script: bg option is required: [bg room fade]"},
      {"BGQuakeIn", "bg,room,quake,in\n", kD + "failed to load day script: invalid bg quake option: in"},
      {"BGFadeUp", "bg,room,fade,up\n", kD + "failed to load day script: invalid bg fade option: up"},
      {"BGFadeEmptyOption", "bg,room,fade,\n", kD + "failed to load day script: invalid bg fade option: "},
      {"BGName", "bg,grey\n", kD + "failed to load day script: invalid bg name: grey"},
      {"BGEffect", "bg,room,blur,in\n", kD + "failed to load day script: invalid bg effect: blur"},
      {"BGAlone", "bg\n", kD + "failed to load day script: row [bg] has 1 fields, needs 2"},
      {"ShowAlone", "show\n", "", [](auto& s) { EXPECT_TRUE(only<Show>(s).Characters.empty()); }},
      {"ShowTwo", "show,moko,surprised,taki,shadow\n", "",
       [](auto& s) {
         // Fields pair up in order. With an odd count the error asks for the next even count, e.g.
         // 4 fields needs 5.
         EXPECT_EQ(only<Show>(s).Characters,
                   (std::vector<ShowCharacter>{{"moko", "surprised"}, {"taki", "shadow"}}));
       }},
      {"ShowWithoutExpression", "show,moko,smile,taki\n",
       kD + "failed to load day script: row [show moko smile taki] has 4 fields, needs 5"},
      {"PoseEmptyExpression", "pose,,black\n", "",
       [](auto& s) {
         EXPECT_EQ(only<OpenPose>(s).Expression, "");
         EXPECT_EQ(only<OpenPose>(s).Pose, "black");
       }},
      {"PoseCup", "pose,,cup\n", "", [](auto& s) { EXPECT_EQ(only<OpenPose>(s).Pose, "cup"); }},
      {"PosePinch", "pose,smile,pinch,moko\n", "", [](auto& s) { EXPECT_EQ(only<OpenPose>(s).Target, "moko"); }},
      {"PoseOtherIgnoresTarget", "pose,smile,pick,moko\n", "", [](auto& s) { EXPECT_EQ(only<OpenPose>(s).Target, ""); }},
      {"PosePinchWithoutTarget", "pose,smile,pinch\n",
       kD + "failed to load day script: row [pose smile pinch] has 3 fields, needs 4"},
      {"PosePinchUnknown", "pose,smile,pinch,ghost\n", kD + "failed to load day script: invalid pinch target: ghost"},
      {"PoseExpression", "pose,angry,black\n", kD + "failed to load day script: invalid expression name: angry"},
      {"PoseName", "pose,smile,dance\n", kD + "failed to load day script: invalid pose name: dance"},
      {"PoseAlone", "pose,smile\n", kD + "failed to load day script: row [pose smile] has 2 fields, needs 3"},
      {"HideAlone", "hide\n", "", [](auto& s) { EXPECT_TRUE(only<Hide>(s).Targets.empty()); }},
      {"Hide", "hide,moko,rin\n", "",
       [](auto& s) { EXPECT_EQ(only<Hide>(s).Targets, (std::vector<std::string>{"moko", "rin"})); }},
      {"HideNotAFace", "hide,moko,yorie\n", kD + "failed to load day script: invalid hide target: yorie in [hide moko yorie]"},
      {"CutInAlone", "cutin\n", "", [](auto& s) { EXPECT_EQ(only<CutIn>(s).ID, ""); }},
      {"CutIn", "cutin,hand\n", "", [](auto& s) { EXPECT_EQ(only<CutIn>(s).ID, "hand"); }},
      {"Slide", "slide,yorie,in,left\n", "",
       [](auto& s) {
         EXPECT_EQ(only<DaySlide>(s).Target, "yorie");
         EXPECT_EQ(only<DaySlide>(s).Way, "in");
         EXPECT_EQ(only<DaySlide>(s).Direction, "left");
       }},
      {"SlideWay", "slide,moko,up,left\n", kD + "failed to load day script: slide type is not valid: up"},
      {"SlideDirection", "slide,moko,in,down\n", kD + "failed to load day script: slide direction is not valid: down"},
      {"SlideTarget", "slide,ghost,in,left\n",
       kD + "failed to load day script: slide target not found: ghost in `[slide ghost in left]`"},
      {"SlideShort", "slide,moko,in\n", kD + "failed to load day script: row [slide moko in] has 3 fields, needs 4"},
      {"Health", "health,moko,-5\n", "",
       [](auto& s) {
         // The number is parsed before the target is checked, so "health,ghost,x" reports the
         // number, not ghost.
         EXPECT_EQ(only<Health>(s).Target, "moko");
         EXPECT_EQ(only<Health>(s).Delta, -5);
       }},
      {"HealthNumberFirst", "health,ghost,x\n", kD + "failed to load day script: invalid whole number: \"x\""},
      {"HealthTarget", "health,yorie,5\n", kD + "failed to load day script: invalid health target: yorie"},
      {"HealthOutOfRange", "health,moko,99999999999\n",
       kD + "failed to load day script: whole number out of range: \"99999999999\""},
      {"Item", "item,add,cup\n", "",
       [](auto& s) {
         // Only add and remove are accepted as operations; "give" and "kill" are rejected.
         EXPECT_EQ(only<Item>(s).Operation, Presence::Add);
         EXPECT_EQ(only<Item>(s).Target, "cup");
       }},
      {"ItemType", "item,give,cup\n", kD + "failed to load day script: item type is not valid: give"},
      {"ItemWithoutTarget", "item,add\n", kD + "failed to load day script: row [item add] has 2 fields, needs 3"},
      {"Survivor", "survivor,remove,chio\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Survivor>(s).Operation, Presence::Remove);
         EXPECT_EQ(only<Survivor>(s).Target, "chio");
       }},
      {"SurvivorType", "survivor,kill,moko\n", kD + "failed to load day script: survivor type is not valid: kill"},
      {"Interrupt", "interrupt,open_sliding_in\n", "", [](auto& s) { EXPECT_EQ(only<Interrupt>(s).Name, "open_sliding_in"); }},
      {"InterruptName", "interrupt,dance\n", kD + "failed to load day script: invalid interrupt name: dance"},
      {"Pick", "pick,moko,cup,taki,koma\n", "",
       [](auto& s) { EXPECT_EQ(only<Pick>(s).Options, (std::vector<PickOption>{{"moko", "cup"}, {"taki", "koma"}})); }},
      {"PickWithoutItem", "pick,moko,cup,taki\n", kD + "failed to load day script: row [pick moko cup taki] has 4 fields, needs 5"},
      {"SelectExtraFields", "select,a,b\nflash,x\nopen\neffect\njudge,1\n", "", [](auto& s) { EXPECT_EQ(s.size(), 5u); }},
      {"If", "if,187,talked_to,moko\nelse,187\nend,187\n", "",
       [](auto& s) {
         // if, else and end each keep the ID string exactly as written.
         ASSERT_EQ(s.size(), 3u);
         auto& i = std::get<If>(s[0]);
         EXPECT_EQ(i.ID, "187");
         EXPECT_EQ(i.Predicate, IfPredicate::TalkedTo);
         EXPECT_EQ(i.Object, "moko");
         EXPECT_EQ(std::get<Else>(s[1]).ID, "187");
         EXPECT_EQ(std::get<End>(s[2]).ID, "187");
       }},
      {"IfPredicate", "if,1,likes,moko\n", kD + "failed to load day script: invalid if predicate: likes"},
      {"IfWithoutObject", "if,1,talked_to\n", kD + "failed to load day script: row [if 1 talked_to] has 3 fields, needs 4"},
      {"Label", "label,2,moko\nlabel,3,other,other\nlabel,4\n", "",
       [](auto& s) {
         // Label takes one to three fields, and missing trailing ones come back empty.
         auto& a = std::get<Label>(s[0]);
         EXPECT_EQ(a.Name + "/" + a.Option + "/" + a.Suboption, "2/moko/");
         auto& b = std::get<Label>(s[1]);
         EXPECT_EQ(b.Name + "/" + b.Option + "/" + b.Suboption, "3/other/other");
         auto& c = std::get<Label>(s[2]);
         EXPECT_EQ(c.Name + "/" + c.Option + "/" + c.Suboption, "4//");
       }},
      {"Jump", "  jump,back\n", "", [](auto& s) { EXPECT_EQ(only<Jump>(s).Destination, "back"); }},
      {"FX", "fx,swallow\n", "", [](auto& s) { EXPECT_EQ(only<FX>(s).Name, "swallow"); }},
      {"CenterIsNotDay", "center,x\n", kD + "failed to find day script: unknown day command: center"},
      {"WaitIsNotDay", "wait,1\n", kD + "failed to find day script: unknown day command: wait"},
      {"CakeIsNotDay", "cake,x\n", kD + "failed to find day script: unknown day command: cake"},
      {"NightWordIsNotDay", "s,normal,hi\n", kD + "failed to find day script: unknown day command: s"},
      {"SayThirdField", "moko,\"a,b\",c\n", kD + "failed to load day script: invalid say row: [moko a,b c]"},
      {"KnowUnknown", "know,ghost\n", kD + "failed to load day script: unknown know target: ghost"},
  };
  // The id 1 gives the "day 1" prefix in kD.
  runCases<DayScript>(cases, [](const std::string& csv) { return ParseDayScript(csv, 1); });
}

TEST_F(ScriptTest, NightRows) {
  using C = Case<NightScript>;
  // Night scripts have no say rows; speech uses s with exactly three fields. Wait seconds become
  // frames, and q and allow split their candidates on "|". In q, an available that is not visible
  // is rejected unless it is "nop", and allow refuses "nop" as allowed.
  std::vector<C> cases = {
      {"FxIsNotNight", "fx,swallow\n", kN + "failed to find night script: unknown night command: fx"},
      {"SayIsNotNight", "yorie,hi\n", kN + "failed to find night script: unknown night command: yorie"},
      {"KnowIsNotNight", "know,rin\n", kN + "failed to find night script: unknown night command: know"},
      {"S", "s,smile,\"Hi, little one.\"\n", "",
       [](auto& s) {
         EXPECT_EQ(only<S>(s).Expression(), "smile");
         EXPECT_EQ(only<S>(s).Message(), "Hi, little one.");
         EXPECT_EQ(only<S>(s).Frames(), 0);
       }},
      {"SFourthField", "s,smile,hi,x\n", kN + "failed to load night script: invalid S row: [s smile hi x]"},
      {"SShort", "s,smile\n", kN + "failed to load night script: invalid S row: [s smile]"},
      {"Wait", "wait,,2\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Wait>(s).Expression(), "");
         // Two seconds become 60 frames, i.e. 30 frames per second; one second gives 30 elsewhere
         // in this file.
         EXPECT_EQ(only<Wait>(s).Frames(), 60);
         EXPECT_EQ(only<Wait>(s).Message(), "");
       }},
      {"WaitNotANumber", "wait,angry,x\n", kN + "failed to load night script: invalid whole number: \"x\""},
      {"WaitWithoutSeconds", "wait,angry\n", kN + "failed to load night script: row [wait angry] has 2 fields, needs 3"},
      {"WaitTooLong", "wait,,-80000000\n", kN + "failed to load night script: wait seconds out of range: [wait  -80000000]"},
      {"Sigh", "animation,sigh\n", "",
       [](auto& s) {
         // sigh is the only animation these cases accept, and it always lasts 160 frames.
         EXPECT_EQ(only<Animation>(s).Frames(), 160);
         EXPECT_EQ(only<Animation>(s).Expression(), "sigh");
       }},
      {"OtherAnimation", "animation,yawn\n", kN + "failed to load night script: invalid animation name: yawn"},
      {"Q", "q,why|yes,why|yes|nop\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Q>(s).Visibles, (std::vector<std::string>{"why", "yes"}));
         EXPECT_EQ(only<Q>(s).Availables, (std::vector<std::string>{"why", "yes", "nop"}));
       }},
      {"QAvailableNotVisible", "q,yes,no\n", kN + "failed to load night script: invalid q available candidate: [q yes no]"},
      {"QEmptyVisible", "q,,yes\n", kN + "failed to load night script: invalid q visible candidate: [q  yes]"},
      {"QUnknownCandidate", "q,yes|maybe,yes\n", kN + "failed to load night script: invalid q visible candidate: [q yes|maybe yes]"},
      {"QEmptyAvailable", "q,yes,\n", kN + "failed to load night script: invalid q available candidate: [q yes ]"},
      {"QShort", "q,yes\n", kN + "failed to load night script: row [q yes] has 2 fields, needs 3"},
      {"AllowEmpty", "allow,,\n", "",
       [](auto& s) {
         // Two empty fields give two empty lists, not lists holding one empty string.
         EXPECT_TRUE(only<Allow>(s).Visibles.empty());
         EXPECT_TRUE(only<Allow>(s).Alloweds.empty());
       }},
      {"Allow", "allow,yes|wrong,yes\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Allow>(s).Visibles, (std::vector<std::string>{"yes", "wrong"}));
         EXPECT_EQ(only<Allow>(s).Alloweds, (std::vector<std::string>{"yes"}));
       }},
      {"AllowNop", "allow,yes,nop\n", kN + "failed to load night script: invalid allow allowed candidate: [allow yes nop]"},
      {"AllowUnknown", "allow,maybe,\n", kN + "failed to load night script: invalid allow visible candidate: [allow maybe ]"},
      {"AllowShort", "allow\n", kN + "failed to load night script: row [allow] has 1 fields, needs 3"},
      {"Pose", "pose,study\n", "", [](auto& s) { EXPECT_EQ(only<Pose>(s).Pose, "study"); }},
      {"Misc", "misc,scold,noisy\n", "",
       [](auto& s) {
         EXPECT_EQ(only<Misc>(s).Name, "scold");
         EXPECT_EQ(only<Misc>(s).Option, "noisy");
       }},
      {"MiscShort", "misc,scold\n", kN + "failed to load night script: row [misc scold] has 2 fields, needs 3"},
      {"Shared", "skit,1\nlabel,1,yes\njump,next\ngoto,demoend\nif,1,talked_to,x\nelse,1\nend,1\nplay\ncake,desk\n"
                 "action,study\ntest_ignore,1,1\n",
       "", [](auto& s) { EXPECT_EQ(s.size(), 11u); }},
  };
  runCases<NightScript>(cases, [](const std::string& csv) { return ParseNightScript(csv, 1); });

  // Id 0 makes the night parser report as the misc script, with no "(night 0)" prefix.
  auto misc = ParseNightScript("s,a,b,c\n", 0);
  ASSERT_FALSE(misc.has_value());
  EXPECT_EQ(misc.error().Text(), "failed to load misc script: failed to load night script: invalid S row: [s a b c]");
}

TEST_F(ScriptTest, ErrorsKeepTheirCauses) {
  auto r = ParseBasicScript("skt\n", "prologue");
  ASSERT_FALSE(r.has_value());
  std::vector<std::string> chain;
  // Follows Cause() until null. Each outer text ends with the inner one, so the chain has three
  // links.
  for (const util::Error* e = &r.error(); e; e = e->Cause()) chain.push_back(e->Text());
  EXPECT_EQ(chain, (std::vector<std::string>{
                       "failed to load script(basic prologue): failed to find basic script: unknown basic command: skt",
                       "failed to find basic script: unknown basic command: skt",
                       "unknown basic command: skt",
                   }));
}

TEST_F(ScriptTest, TableOrderDecidesBetweenSpeakersAndWords) {
  // A speaker id equal to a word later in the table is dialogue; one equal to
  // an earlier word is that command.
  FixedCatalogs odd({"wait", "show", "fx", "skit"}, {}, {});
  // The inner scope replaces the fixture's catalogs for the rest of this test.
  ScopedCatalogs scoped(odd);
  auto basic = BasicScriptFromCmd("wait");
  ASSERT_TRUE(basic.has_value());
  EXPECT_TRUE(std::holds_alternative<Say>(*basic));
  EXPECT_TRUE(std::holds_alternative<Skit>(*BasicScriptFromCmd("skit")));
  EXPECT_TRUE(std::holds_alternative<Show>(*DayScriptFromCmd("show")));
  EXPECT_TRUE(std::holds_alternative<Say>(*DayScriptFromCmd("fx")));
  // Night scripts take no dialogue rows, so a speaker id that is not a night word is still an
  // unknown command.
  EXPECT_FALSE(NightScriptFromCmd("show").has_value());
}

TEST_F(ScriptTest, SameWordDifferentKinds) {
  // The same word gives a different command type in each kind of script.
  EXPECT_TRUE(std::holds_alternative<BasicWait>(*BasicScriptFromCmd("wait")));
  EXPECT_TRUE(std::holds_alternative<Wait>(*NightScriptFromCmd("wait")));
  EXPECT_TRUE(std::holds_alternative<OpenPose>(*DayScriptFromCmd("pose")));
  EXPECT_TRUE(std::holds_alternative<Pose>(*NightScriptFromCmd("pose")));
  auto bad = DayScriptFromCmd("center");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().Text(), "unknown day command: center");
}

// What a "play" row asks of the music is settled when it is read, per kind of
// script: a bare row (or empty fields) ends the music at once in a story or a
// night and fades it out in a day.
TEST_F(ScriptTest, PlayMeaningPerScriptKind) {
  using M = Play::Music;
  // Returns the What of the single Play command. Track is the fallback when the parse fails or
  // does not give exactly one Play.
  auto music = [](auto parsed) {
    EXPECT_TRUE(parsed.has_value());
    if (!parsed || (*parsed)->size() != 1 || !std::holds_alternative<Play>((**parsed)[0])) return M::Track;
    return std::get<Play>((**parsed)[0]).What;
  };
  struct Row {
    const char* csv;
    M story, day, night;
  } rows[] = {
      {"play\n", M::Stop, M::FadeOut, M::Stop},
      {"play,,\n", M::Stop, M::FadeOut, M::Stop},
      {"play,day,theme\n", M::Track, M::Track, M::Track},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.csv);
    // The same CSV goes through all three parsers; "t" is only the story id.
    EXPECT_EQ(music(ParseBasicScript(r.csv, "t")), r.story);
    EXPECT_EQ(music(ParseDayScript(r.csv, 1)), r.day);
    EXPECT_EQ(music(ParseNightScript(r.csv, 1)), r.night);
  }
}

TEST_F(ScriptTest, WordsAndMarkers) {
  auto day = ParseDayScript("skit,1\nmoko,hi\ninterrupt,eat\nbg,black\n", 1);
  ASSERT_TRUE(day.has_value());
  const auto& d = **day;
  // For a say row, MainWord is the speaker id. DayWords then lists every speaker from the catalog
  // in sorted order, not catalog order.
  EXPECT_EQ(MainWord(d[0]), "skit");
  EXPECT_EQ(MainWord(d[1]), "moko");
  EXPECT_EQ(DayWords(d[1]), (std::vector<std::string>{"chio", "m", "moko", "rin", "taki", "yorie"}));
  EXPECT_EQ(DayWords(d[3]), (std::vector<std::string>{"bg"}));
  // Here skit and bg are not continuous, while say and interrupt are.
  EXPECT_EQ((std::vector<bool>{IsContinuous(d[0]), IsContinuous(d[1]), IsContinuous(d[2]), IsContinuous(d[3])}),
            (std::vector<bool>{false, true, true, false}));

  auto basic = ParseBasicScript("center,x\nwait,1\nchapter,1\nrin,hi\n", "x");
  ASSERT_TRUE(basic.has_value());
  EXPECT_EQ(BasicWords((**basic)[1]), (std::vector<std::string>{"wait"}));
  std::vector<bool> cont;
  for (const auto& c : **basic) cont.push_back(IsContinuous(c));
  // In a story, chapter is the only one of these four that is not continuous.
  EXPECT_EQ(cont, (std::vector<bool>{true, true, false, true}));

  auto night = ParseNightScript("s,smile,hi\nwait,angry,1\nanimation,sigh\nq,yes,yes\n", 1);
  ASSERT_TRUE(night.has_value());
  const auto& n = **night;
  EXPECT_EQ(NightWord(n[3]), "q");
  EXPECT_TRUE(IsInstant(n[3]));
  std::vector<std::string> seen;
  // These accessors accept any night command. q gives empty texts and 0 frames, and a 1-second
  // wait gives 30.
  for (const auto& c : n) seen.push_back(Expression(c) + "|" + Message(c) + "|" + std::to_string(Frames(c)));
  EXPECT_EQ(seen, (std::vector<std::string>{"smile|hi|0", "angry||30", "sigh||160", "||0"}));
}

TEST(TrimSpace, UnicodeSpaces) {
  EXPECT_EQ(TrimSpace(" \t skit \r\n"), "skit");
  // U+3000 and U+00A0 count as spaces, but a multibyte character that is not a space stays.
  EXPECT_EQ(TrimSpace("\u3000skit\u00a0"), "skit");
  EXPECT_EQ(TrimSpace("   "), "");
  EXPECT_EQ(TrimSpace("ゆり"), "ゆり");
  EXPECT_EQ(TrimSpace("\xff skit \xe3"), "\xff skit \xe3");  // broken UTF-8 stays
  EXPECT_EQ(TrimSpace("\xc0\xa0skit\xe3\x80"), "\xc0\xa0skit\xe3\x80");  // overlong or cut-off spaces are not spaces
}

// Scripts on disk through the loaders, as the scripters read them.
class ScriptFilesTest : public ScriptTest {
 protected:
  // The English story uses CRLF, and inside the quotes "\r\n" is read as "\n". night2 has a short
  // s row, nightmisc exists only for English, and the Japanese story never closes a quote.
  void SetUp() override {
    write("scripts/prod/en/basic/prologue.csv", "skit,1\r\nm,\"Dark.\r\nQuiet.\"\r\ngoto,day,1\r\n");
    write("scripts/prod/en/day1.csv", "skit,1\nbg,room,fade,in\nrin,Hi.\ngoto,basic,chapter1\n");
    write("scripts/prod/en/night1.csv", "skit,1\ns,normal,Hello.\ngoto,demoend\n");
    write("scripts/prod/en/night2.csv", "skit,1\ns,normal\n");
    write("scripts/prod/en/nightmisc.csv", "misc,scold,silent\nwait,angry,1\njump,origin\n");
    write("scripts/prod/ja/basic/prologue.csv", "skit,1\nskit,\"2\n");
  }
  void write(const std::string& rel, const std::string& text) { dir_.Text(rel, text); }
  testsupport::MountedDir dir_;
};

TEST_F(ScriptFilesTest, LoadersFindTheLanguageFolders) {
  // Path gives the path without a root, but the file error texts below show it under demo/.
  EXPECT_EQ(BasicCsvLoader().Path("prologue", "zh-cn"), "scripts/prod/zh-cn/basic/prologue.csv");
  EXPECT_EQ(DayCsvLoader().Path(3, "ja"), "scripts/prod/ja/day3.csv");
  EXPECT_EQ(NightCsvLoader().Path(1, "en"), "scripts/prod/en/night1.csv");
  EXPECT_EQ(NightCsvLoader().MiscPath("zh-tw"), "scripts/prod/zh-tw/nightmisc.csv");

  auto basic = LoadBasicCSV(BasicCsvLoader(), "prologue", "en");
  ASSERT_TRUE(basic.has_value()) << basic.error().Text();
  ASSERT_EQ((*basic)->size(), 3u);
  EXPECT_EQ(std::get<Say>((**basic)[1]).Statement, "Dark.\nQuiet.");

  auto day = LoadDayCSV(DayCsvLoader(), 1, "en");
  ASSERT_TRUE(day.has_value()) << day.error().Text();
  EXPECT_EQ((*day)->size(), 4u);

  auto night = LoadNightCSV(NightCsvLoader(), 1, "en");
  ASSERT_TRUE(night.has_value()) << night.error().Text();
  EXPECT_EQ((*night)->size(), 3u);

  auto misc = LoadNightMiscCSV(NightCsvLoader(), "en");
  ASSERT_TRUE(misc.has_value()) << misc.error().Text();
  // The misc script's "wait,angry,1" is its second command and lasts 30 frames.
  EXPECT_EQ(Frames((**misc)[1]), 30);

  // Copies share one list.
  DayScripts copy = *day;
  // The handle copies by sharing, so both point at the same vector.
  EXPECT_EQ(copy.get(), day->get());
}

TEST_F(ScriptFilesTest, FileErrors) {
  auto missing = LoadDayCSV(DayCsvLoader(), 2, "en");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().Text(), "open demo/scripts/prod/en/day2.csv: file does not exist");
  // The not-found kind survives the added "open" prefix.
  EXPECT_TRUE(missing.error().Is(util::ErrorKind::NotExist));

  auto csv = LoadBasicCSV(BasicCsvLoader(), "prologue", "ja");
  ASSERT_FALSE(csv.has_value());
  // File-level CSV errors get the file path as prefix instead of the script prefix.
  EXPECT_EQ(csv.error().Text(), "demo/scripts/prod/ja/basic/prologue.csv: csv line 2, column 6: quoted field never closed");

  auto bad = LoadNightCSV(NightCsvLoader(), 2, "en");
  ASSERT_FALSE(bad.has_value());
  // Row errors get the script prefix but no file path.
  EXPECT_EQ(bad.error().Text(), "failed to load script(night 2): failed to load night script: invalid S row: [s normal]");

  auto noMisc = LoadNightMiscCSV(NightCsvLoader(), "ja");
  ASSERT_FALSE(noMisc.has_value());
  EXPECT_EQ(noMisc.error().Text(), "open demo/scripts/prod/ja/nightmisc.csv: file does not exist");
}

// A loader that reads another source: scripts can come from anywhere.
class MemoryFS final : public lib::FileSystem {
 public:
  // Serves one fixed file and fails for any other path.
  util::Result<std::string_view> ReadFile(std::string_view path) const override {
    if (path == "story.csv") return std::string_view("center,from memory\n");
    return util::Fail("no such file");
  }
};
class MemoryLoader final : public BasicLoader {
 public:
  const lib::FileSystem& FS() const override { return fs_; }
  // Ignores the name and language, so every load reads story.csv from fs_.
  std::string Path(std::string_view, std::string_view) const override { return "story.csv"; }

 private:
  MemoryFS fs_;
};

TEST_F(ScriptTest, LoaderChoosesTheSource) {
  // LoadBasicCSV reads through the loader's FS at the loader's Path, not from disk.
  auto s = LoadBasicCSV(MemoryLoader(), "x", "en");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(std::get<Center>((**s)[0]).Statement, "from memory");
}

TEST(Catalogs, NothingInstalledMeansNoSpeakers) {
  // Without the fixture no catalog is installed, so "m" is not a speaker and is an unknown
  // command.
  auto r = ParseBasicScript("m,hello\n", "prologue");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Text(), kB + "failed to find basic script: unknown basic command: m");
}

}  // namespace
}  // namespace game::script
