// The night state on small scripts: whisper timing, replies, the intro card,
// skipping, the exit question, death and the retry.
#include "game/state/night/night.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/layout/day/layout.h"
#include "game/resource/resource.h"
#include "game/script/catalogs.h"
#include "game/settings/settings.h"
#include "game/layout/night/night.h"
#include "game/layout/window/window.h"
#include "lib/fs.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/support.h"

namespace script = game::script;
using game::state::DeathStatus;
using game::state::WhisperStatus;

namespace {

const char* kMisc =
    "misc,scold,wrong_answer\ncake,desk-up\nq,sorry,sorry\ns,angry,W\njump,origin\n"
    "misc,scold,silent\ncake,desk-up\nq,sorry,sorry\ns,serious,S\njump,origin\n"
    "misc,scold,early\ncake,desk-up\nq,sorry,sorry\ns,angry,E\njump,origin\n"
    "misc,scold,noisy\ncake,desk-up\nq,sorry,sorry\ns,bored,N\njump,origin\n";

using game::layout::Box;
using testsupport::HoldS;
namespace nightlayout = game::layout::night;

// Points of the 960-unit grid.
platform::InputSnapshot at(int x, int y) { return testsupport::AtUnits(x, y); }
platform::InputSnapshot clickAt(int x, int y) { return testsupport::ReleaseUnits(x, y); }
platform::InputSnapshot clickOn(const Box& b) { return testsupport::Release(b); }
// The card's background, clear of its buttons.
const Box kCardBackground{100, 300, 100, 300};
// A button of the intro card.
Box introNav(const std::string& name) {
  for (const auto& [nav, box] : nightlayout::IntroNavs())
    if (nav == name) return box;
  ADD_FAILURE() << "no intro button " << name;
  return {};
}
Box confirmOption(const char* name) { return game::layout::ConfirmOptions().at(name); }

class NightStateTest : public ::testing::Test {
 protected:
  NightStateTest() : catalogs_(fixed_) {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    game::settings::Current.Resolution = "1920x1080";
    game::resource::AllCandidates["long"] = {"long", std::string(30, 'x')};
    game::resource::AllCandidates["yes"] = {"yes", "Yes"};
  }
  ~NightStateTest() override {
    game::resource::Reset();
  }

  void write(const std::string& csv, const std::string& lang = "en") {
    dir_.Text("scripts/prod/" + lang + "/night1.csv", csv);
    dir_.Text("scripts/prod/" + lang + "/nightmisc.csv", kMisc);
  }
  game::state::Night load(const std::string& csv, const std::string& lang = "en") {
    write(csv, lang);
    game::state::Night s;
    auto st = s.Load(data_);
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    return s;
  }
  // One update, as the scene wrapper runs it: Load first.
  bool step(game::state::Night& s, platform::InputSnapshot in = {}) {
    auto st = s.Load(data_);
    EXPECT_TRUE(st) << (st ? "" : st.error().Text());
    auto up = s.Update(testsupport::FrameOf(in));
    EXPECT_TRUE(up) << (up ? "" : up.error().Text());
    s.Save(data_);
    return s.ShouldReset;
  }
  void steps(game::state::Night& s, int n, platform::InputSnapshot in = {}) {
    for (int i = 0; i < n; ++i) step(s, in);
  }
  // The first update, a click on the card's background, its 45-update fade.
  void skipIntro(game::state::Night& s) {
    step(s);
    step(s, clickOn(kCardBackground));
    steps(s, 45);
    ASSERT_FALSE(s.IsIntro);
  }
  // Updates until `done`, at most `limit`; the number of updates taken.
  template <typename F>
  int until(game::state::Night& s, F done, int limit = 2000, platform::InputSnapshot in = {}) {
    for (int i = 1; i <= limit; ++i) {
      step(s, in);
      if (done(s)) return i;
    }
    ADD_FAILURE() << "never happened";
    return -1;
  }
  // Clicks candidate i where it is drawn, once the replies are on screen.
  void pick(game::state::Night& s, std::size_t i) {
    if (!s.ReplyDrop()) until(s, [](const auto& s) { return s.ReplyDrop().has_value(); });
    ASSERT_LT(i, s.CandidatePositions.size());
    const auto& p = s.CandidatePositions[i];
    step(s, testsupport::ReleaseUnits(p.Cx, p.Cy + s.ReplyDrop(s.Speed()).value_or(0)));
  }

  game::savedata::Data data_ = [] {
    game::savedata::Data d;
    d.Progress = {"night", "1"};
    return d;
  }();
  testsupport::MountedDir dir_;
  script::FixedCatalogs fixed_{{}, {}, {"yes", "no", "wrong", "sorry", "long"}};
  script::ScopedCatalogs catalogs_;
};

}  // namespace

TEST_F(NightStateTest, LoadReadsTheNightNumberAndShowsTheCard) {
  auto s = load("cake,desk-down\ns,n,A\n");
  EXPECT_TRUE(s.IsLoaded);
  EXPECT_EQ(s.ID, 1);
  EXPECT_TRUE(s.IsIntro);
  EXPECT_TRUE(s.Menu.HasCurrentData);
  EXPECT_EQ(s.Scripter.EffectCount(), 2u);  // goto and play
  // The opening instants run on the first update, behind the card.
  step(s);
  EXPECT_EQ(s.Scripter.Cake, "desk-down");
  EXPECT_EQ(s.Whisper.FullMsg, "A");
  EXPECT_EQ(data_.Backlog, (std::vector<std::string>{"main-0", "main-1"}));

  for (auto [id, want] : std::vector<std::pair<std::string, std::string>>{
           {"one", "failed to convert night scene name to int: invalid whole number: \"one\""},
           {"2", "open demo/scripts/prod/en/night2.csv: file does not exist"}}) {
    game::state::Night bad;
    game::savedata::Data d;
    d.Progress = {"night", id};
    auto st = bad.Load(d);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().Text(), want);
    EXPECT_FALSE(bad.IsLoaded);
  }
}

// The first load takes the save data's scolds and backlog; from then on
// they are the state's, whatever the save data holds.
TEST_F(NightStateTest, TheFirstLoadTakesTheScoldsAndBacklogOfTheSaveData) {
  data_.Scolds["early"] = 0;
  data_.Backlog = std::vector<std::string>{"main-3", "misc-2"};
  auto s = load("s,n,A\n");
  const game::savedata::Scolds scolds{{{"early", 0}}};
  const std::vector<std::string> keys{"main-3", "misc-2"};
  EXPECT_EQ(s.Scolds, scolds);
  EXPECT_EQ(s.Scripter.Backlog.Keys(), keys);
  data_.Scolds["silent"] = 1;
  data_.Backlog = std::vector<std::string>{"main-0"};
  ASSERT_TRUE(s.Load(data_));
  EXPECT_EQ(s.Scolds, scolds);
  EXPECT_EQ(s.Scripter.Backlog.Keys(), keys);

  game::state::Night bad;
  data_.Backlog = std::vector<std::string>{"day-1"};
  auto st = bad.Load(data_);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "failed to read night backlog: invalid backlog key: day-1");
}

struct Timing {
  const char* name;
  const char* lang;
  const char* script;
  int ticksPerLetter, visible, out;
};

TEST_F(NightStateTest, WhisperStagesLastByTheTextAndTheReplies) {
  const Timing cases[] = {
      {"20-byte English line", "en", "cake,desk-up\ns,n,abcdefghijklmnopqrst\ns,n,next\n", 3, 56, 50},
      {"with a 30-byte reply", "en", "cake,desk-up\nallow,long,long\ns,n,abcdefghijklmnopqrst\ns,n,next\n", 3, 64, 50},
      {"10-letter Japanese line", "ja", "cake,desk-up\ns,n,あいうえおかきくけこ\ns,n,next\n", 5, 70, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::settings::Current.Lang = c.lang;
    auto s = load(c.script, c.lang);
    skipIntro(s);
    std::vector<int> letters;
    int visibleAt = 0, outAt = 0, endAt = 0;
    std::size_t shown = 0;
    double lastOutProgress = -1;
    for (int u = 1; u <= 1000 && !endAt; ++u) {
      auto before = s.Whisper.Status;
      step(s);
      if (s.Whisper.ShownMsg.size() > shown && s.Whisper.Status == WhisperStatus::FloatingIn) letters.push_back(u);
      if (s.Whisper.FullMsg == "next") {
        endAt = u;
        break;
      }
      shown = s.Whisper.ShownMsg.size();
      if (before == WhisperStatus::FloatingIn && s.Whisper.Status == WhisperStatus::FullyVisible) visibleAt = u;
      if (before == WhisperStatus::FullyVisible && s.Whisper.Status == WhisperStatus::FloatingOut) outAt = u;
      if (s.Whisper.Status == WhisperStatus::FloatingOut) lastOutProgress = s.WhisperProgress();
    }
    // The line counts as shown once its last letter has dropped into place.
    ASSERT_EQ(letters.size(), 10u + (c.lang == std::string("en") ? 10u : 0u));
    for (std::size_t i = 1; i < letters.size(); ++i) EXPECT_EQ(letters[i] - letters[i - 1], c.ticksPerLetter);
    EXPECT_EQ(visibleAt - letters.back(), game::state::Night::kLetterLandTicks);
    EXPECT_EQ(outAt - visibleAt, c.visible);
    EXPECT_EQ(endAt - outAt, c.out);
    // The replies fade out over exactly the float-out stage.
    EXPECT_NEAR(lastOutProgress, 1.0 / c.out, 1e-9);
  }
}

TEST_F(NightStateTest, WaitsEndAfterTheirTicks) {
  struct Wait {
    const char* name;
    const char* script;
    bool skipping;
    int endsOn;
  };
  const Wait cases[] = {
      {"a wait of 1 second", "wait,,1\ns,n,next\n", false, 31},
      {"the same, skipping", "wait,,1\ns,n,next\n", true, 9},
      {"a sigh", "animation,sigh\ns,n,next\n", false, 161},
      // Without an end tick to cross these would never end: they last one update.
      {"a wait of 0 seconds", "wait,,0\ns,n,next\n", false, 1},
      {"an empty line", "s,n,\ns,n,next\n", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = load(c.script);
    skipIntro(s);
    EXPECT_EQ(until(s, [](const auto& s) { return s.Whisper.FullMsg == "next"; }, 500, c.skipping ? HoldS() : platform::InputSnapshot{}),
              c.endsOn);
  }
}

TEST_F(NightStateTest, TheLastReplyClickedAndItsTimingAreJudged) {
  const char* script = "cake,desk-up\nallow,yes,yes\ns,n,abcdefghij\ns,n,next\n";
  {
    SCOPED_TRACE("clicked while the words float in, and never again: early");
    auto s = load(script);
    skipIntro(s);
    until(s, [](const auto& s) { return s.Whisper.ShownMsg.size() == 2; });
    pick(s, 0);
    EXPECT_EQ(s.Answer.ID, "yes");
    EXPECT_EQ(s.Answer.Timing, WhisperStatus::FloatingIn);
    until(s, [](const auto& s) { return s.Scripter.PlayingMisc(); });
    EXPECT_EQ(s.Scripter.ScoldReason, game::scripter::ScoldKind::Early);
    EXPECT_EQ(s.Answer.ID, "");
  }
  {
    SCOPED_TRACE("clicked again once the text is complete: on time");
    data_.Scolds.clear();
    auto s = load(script);
    skipIntro(s);
    until(s, [](const auto& s) { return s.Whisper.ShownMsg.size() == 2; });
    pick(s, 0);
    until(s, [](const auto& s) { return s.Whisper.Status == WhisperStatus::FloatingOut; });
    pick(s, 0);
    EXPECT_EQ(s.Answer.Timing, WhisperStatus::FloatingOut);
    until(s, [](const auto& s) { return s.Whisper.FullMsg == "next"; });
    EXPECT_FALSE(s.Scripter.PlayingMisc());
    EXPECT_TRUE(s.Scolds.empty());
  }
  {
    SCOPED_TRACE("nothing clicked at a remark: an empty reply, accepted");
    data_.Scolds.clear();
    auto s = load(script);
    skipIntro(s);
    until(s, [](const auto& s) { return s.Whisper.FullMsg == "next"; });
    EXPECT_TRUE(s.Scolds.empty());
    EXPECT_EQ(s.Scripter.AnswerCount, 0);
  }
}

TEST_F(NightStateTest, RepliesDriftWhereTheCakeSpreadsThem) {
  platform::InputSnapshot in;
  auto s = load("cake,desk-up\nq,yes|no|wrong|sorry,yes\ns,n,abc\n");
  skipIntro(s);
  step(s);  // the whisper's first update places the replies
  ASSERT_EQ(s.CandidatePositions.size(), 3u);
  const double bases[3][2] = {{230, 350}, {350, 400}, {290, 470}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(std::abs(s.CandidatePositions[i].Cx - bases[i][0]), 40.3);
    EXPECT_LE(std::abs(s.CandidatePositions[i].Cy - bases[i][1]), 40.3);
  }
  // Each drifts 0.3 units an update.
  auto before = s.CandidatePositions[0];
  step(s);
  EXPECT_NEAR(std::hypot(s.CandidatePositions[0].Cx - before.Cx, s.CandidatePositions[0].Cy - before.Cy), 0.3, 1e-9);

  // A 120 x 60 target around each reply as drawn (10 units below its centre
  // 45 ticks into the line), edges included; no fourth target.
  s.CandidatePositions.assign(3, {});
  for (int i = 0; i < 3; ++i) {
    s.CandidatePositions[i].Cx = 100 + 200 * i;
    s.CandidatePositions[i].Cy = 100;
  }
  s.Whisper.TotalTick.t = 45;
  ASSERT_EQ(s.ReplyDrop(), 10);
  for (auto [x, y, want] : std::vector<std::tuple<int, int, std::string>>{
           {100, 110, "yes"}, {160, 140, "yes"}, {161, 110, ""}, {300, 80, "no"}, {500, 79, ""}, {440, 110, "wrong"}}) {
    in = at(x, y);
    EXPECT_EQ(s.GetHoveredCandidate(in), want) << x << "," << y;
  }
  EXPECT_TRUE(game::layout::night::NewCandidates("bed").empty());
  EXPECT_EQ(game::layout::night::NewCandidates("desk-down").size(), 3u);
}

// Only a reply on screen can be picked, where it is drawn; where two
// overlap, the one drawn over the other.
TEST_F(NightStateTest, TheTopmostReplyOnScreenTakesTheClick) {
  platform::InputSnapshot in;
  auto s = load("cake,desk-up\nq,yes|no|wrong,yes\ns,n,abc\n");
  skipIntro(s);
  until(s, [](const auto& s) { return s.ReplyDrop().has_value(); });
  // "yes" and "no" overlap, "no" drawn over it; "wrong" far off.
  s.CandidatePositions.assign(3, {});
  s.CandidatePositions[0].Cx = 200, s.CandidatePositions[0].Cy = 300;
  s.CandidatePositions[1].Cx = 260, s.CandidatePositions[1].Cy = 320;
  s.CandidatePositions[2].Cx = 700, s.CandidatePositions[2].Cy = 300;
  struct Case {
    const char* name;
    int total;  // whisper ticks
    WhisperStatus status;
    int floatedOutAt;
    DeathStatus death;
    int x, y;  // logical units
    const char* want;
  };
  const Case cases[] = {
      // 45 ticks in, the replies are drawn 10 units below their centres.
      {"where both are drawn", 45, WhisperStatus::FullyVisible, 0, DeathStatus::Alive, 230, 330, "no"},
      {"yes alone", 45, WhisperStatus::FullyVisible, 0, DeathStatus::Alive, 150, 300, "yes"},
      {"above yes as drawn, near its centre", 45, WhisperStatus::FullyVisible, 0, DeathStatus::Alive, 150, 275, ""},
      {"before the replies show", 19, WhisperStatus::FloatingIn, 0, DeathStatus::Alive, 150, 320, ""},
      {"as they show, still rising", 20, WhisperStatus::FloatingIn, 0, DeathStatus::Alive, 150, 320, "yes"},
      // 30 ticks into the float-out they are 5 units low; from 54 on, gone.
      {"sinking", 200, WhisperStatus::FloatingOut, 170, DeathStatus::Alive, 150, 330, "yes"},
      {"sunk away", 200, WhisperStatus::FloatingOut, 146, DeathStatus::Alive, 150, 300, ""},
      {"while she turns to the player", 45, WhisperStatus::FullyVisible, 0, DeathStatus::Shifting, 150, 300, "yes"},
      {"once she is dying", 45, WhisperStatus::FullyVisible, 0, DeathStatus::Dying, 150, 300, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto copy = s;
    copy.Whisper.TotalTick.t = c.total;
    copy.Whisper.Status = c.status;
    copy.WhisperFloatedOutAt = c.floatedOutAt;
    copy.Death.Status = c.death;
    in = at(c.x, c.y);
    EXPECT_EQ(copy.GetHoveredCandidate(in), c.want);
    // A click there picks the same reply, with the whisper's next update.
    copy.Whisper.TotalTick.t -= 1;
    copy.Whisper.StageTick.phase = c.status;
    step(copy, clickAt(c.x, c.y));
    EXPECT_EQ(copy.Answer.ID, c.want);
  }
}

TEST_F(NightStateTest, MouthPausesAtPunctuationAndClosesIntoTheVisibleStage) {
  auto s = load("cake,desk-up\ns,n,ab.cd\n");
  skipIntro(s);
  std::string seen;
  for (int u = 0; u < 120; ++u) {
    step(s);
    auto v = s.GetExpressionVariant();
    const auto& w = s.Whisper;
    std::size_t n = w.ShownMsg.size();
    bool closed = w.Status == WhisperStatus::FullyVisible && w.StageTick.t >= 40;
    if (n == 0 || (n == 3 && w.Status == WhisperStatus::FloatingIn) || closed) {
      EXPECT_EQ(v, game::state::ExpressionVariant::Shut) << u;
    } else if (w.Status != WhisperStatus::FloatingOut) {
      EXPECT_EQ(v, game::state::ExpressionVariant::Vocal) << u;
    }
  }
}

TEST_F(NightStateTest, IntroCardButtonsAndItsFade) {
  auto s = load("cake,desk-up\ns,n,A\n");
  // The release of the click that opened the night does not count.
  step(s, clickOn(kCardBackground));
  EXPECT_FALSE(s.IsIntroFading());
  // "load" opens the menu on its page, and the card stays.
  step(s, clickOn(introNav("load")));
  EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Load);
  EXPECT_FALSE(s.IsIntroFading());
  step(s, clickOn(kCardBackground));  // the menu's first update ignores the click
  EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Load);
  step(s, clickOn(kCardBackground));  // outside the panel: closes it
  EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Closed);
  EXPECT_TRUE(s.IsIntro);
  // The background starts the fade, which ends the card 45 updates later.
  step(s, clickOn(kCardBackground));
  EXPECT_TRUE(s.IsIntroFading());
  steps(s, 44, clickOn(introNav("load")));  // clicks while fading count for nothing
  EXPECT_TRUE(s.IsIntro);
  EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Closed);
  step(s);
  EXPECT_FALSE(s.IsIntro);

  for (std::string mode : {"save", "settings"}) {
    auto t = load("s,n,A\n");
    step(t);
    step(t, clickOn(introNav(mode)));
    EXPECT_EQ(game::menustate::ModeName(t.Menu.Mode), mode);
  }
}

TEST_F(NightStateTest, ExitQuestionFromTheCard) {
  auto s = load("s,n,A\ngoto,demoend\n");
  step(s);
  step(s, clickOn(introNav("quit")));
  ASSERT_TRUE(s.ExitConfirm);
  EXPECT_EQ(s.ExitConfirm->ID, "exit");
  step(s, clickOn(confirmOption("no")));  // "no" in the dialog's first update: not an answer
  ASSERT_TRUE(s.ExitConfirm);
  step(s, clickOn(confirmOption("no")));
  EXPECT_FALSE(s.ExitConfirm);
  EXPECT_FALSE(s.Destination);
  step(s, clickOn(introNav("quit")));
  step(s);
  step(s, clickOn(confirmOption("yes")));
  ASSERT_TRUE(s.Destination);
  EXPECT_EQ(s.Destination->SceneName, "title");
  EXPECT_EQ(s.Destination->ID, "");
}

TEST_F(NightStateTest, SkippingWhileSOrTheSkipButtonIsHeld) {
  auto s = load("cake,desk-up\ns,n,abcdefghij\n");
  skipIntro(s);
  step(s, HoldS());
  EXPECT_TRUE(s.IsSkipping);
  EXPECT_EQ(s.Speed(), 4);
  constexpr Box skip = nightlayout::kSkipButton;
  step(s, testsupport::At(skip));
  EXPECT_FALSE(s.IsSkipping);  // hovered, not held
  auto [x, y] = testsupport::Centre(skip);
  step(s, testsupport::Held(x, y, 3));
  EXPECT_TRUE(s.IsSkipping);
  step(s, testsupport::Held(game::layout::Pixel(skip.Right + 1).ToInt(), y, 4));  // just right of it
  EXPECT_FALSE(s.IsSkipping);
  s.Death.Status = DeathStatus::Shifting;
  step(s, HoldS());
  EXPECT_TRUE(s.IsSkipping);
  s.Death.Status = DeathStatus::Dying;
  step(s, HoldS());
  EXPECT_FALSE(s.IsSkipping);
  EXPECT_EQ(s.Speed(), 1);
}

TEST_F(NightStateTest, DeathStagesUpToTheGameOverAndTheRetry) {
  struct Case {
    const char* cake;
    DeathStatus first;
  };
  for (auto c : {Case{"desk-up", DeathStatus::Dying}, Case{"desk-down", DeathStatus::Shifting}}) {
    SCOPED_TRACE(c.cake);
    // Scolded for silence before a retry: silence at the question now kills.
    data_.Scolds = {{{"silent", 0}}};
    auto s = load(std::string("cake,") + c.cake + "\nq,yes,yes\ns,n,abc\ns,n,next\n");
    skipIntro(s);
    until(s, [](const auto& s) { return s.Death.Status != DeathStatus::Alive; });
    EXPECT_EQ(s.Death.Status, c.first);
    EXPECT_EQ(s.Death.Reason, game::scripter::ScoldKind::Silent);
    EXPECT_EQ(s.Scripter.Cake, "desk-up");
    EXPECT_EQ(data_.Scolds, (game::savedata::Scolds{{{"silent", 1}}}));
    const auto msg = s.Whisper.FullMsg;
    if (c.first == DeathStatus::Shifting) {
      steps(s, 59);
      EXPECT_EQ(s.Death.Status, DeathStatus::Shifting);
      step(s);
      EXPECT_EQ(s.Death.Status, DeathStatus::Dying);
    }
    // 70 updates of dying, after 60 of shifting from the desk view.
    EXPECT_EQ(until(s, [](const auto& s) { return s.Death.Status == DeathStatus::GameOver; }), 70);
    EXPECT_EQ(s.Whisper.FullMsg, msg);  // nothing moves on
    // The death music is asked for once, with the cut to black.
    const game::resource::SoundRequest dead{game::resource::SoundRequest::Kind::Play, "night", "dead", 0};
    auto deadMusic = [&] { return std::ranges::count(s.Sound.Pending(), dead); };
    steps(s, game::state::Night::kCutToBlackAt - 1);
    EXPECT_EQ(deadMusic(), 0);
    step(s);
    EXPECT_EQ(deadMusic(), 1);
    steps(s, 10);
    EXPECT_EQ(deadMusic(), 1);
    // The retry button takes clicks up to its edges, none beside it.
    constexpr Box retry = nightlayout::kRetryButton;
    EXPECT_FALSE(step(s, clickAt(retry.Left - 1, retry.Top)));
    EXPECT_FALSE(step(s, at(retry.Left, retry.Top)));
    EXPECT_TRUE(step(s, clickAt(retry.Left, retry.Top)));
    EXPECT_TRUE(step(s, clickAt(retry.Right, retry.Bottom)));
    EXPECT_EQ(s.Death.Status, DeathStatus::GameOver);
  }
}

TEST_F(NightStateTest, FirstOffenceScoldsAndReplaysTheExchange) {
  auto s = load("cake,desk-down\naction,study\nq,yes,yes\ns,n,abc\ns,n,next\n");
  skipIntro(s);
  until(s, [](const auto& s) { return s.Scripter.PlayingMisc(); });
  EXPECT_EQ(s.Death.Status, DeathStatus::Alive);
  EXPECT_EQ(data_.Scolds, (game::savedata::Scolds{{{"silent", 0}}}));
  EXPECT_EQ(s.Whisper.FullMsg, "S");
  EXPECT_EQ(s.Scripter.Cake, "desk-up");
  ASSERT_EQ(s.Scripter.Candidates.size(), 1u);
  until(s, [](const auto& s) { return s.Whisper.Status == WhisperStatus::FullyVisible; });
  pick(s, 0);
  until(s, [](const auto& s) { return s.Whisper.FullMsg == "abc"; });
  EXPECT_FALSE(s.Scripter.PlayingMisc());
  EXPECT_EQ(s.Scripter.Cake, "desk-down");
  EXPECT_EQ(s.Scripter.Actions, (std::vector<std::string>{"default", "study"}));
  EXPECT_EQ(s.CakeTick.name, "desk-down");
}

TEST_F(NightStateTest, CopiesUpdateThemselvesOnly) {
  auto s = load("cake,desk-up\ns,n,a\ngoto,demoend\n");
  skipIntro(s);
  auto copy = s;
  until(copy, [](const auto& s) { return s.Destination.has_value(); });
  EXPECT_EQ(copy.Destination->SceneName, "demoend");
  EXPECT_FALSE(s.Destination);
  EXPECT_EQ(s.Whisper.FullMsg, "a");
}

TEST_F(NightStateTest, ANightWithoutAGotoAtItsEndLeavesForTheTitle) {
  auto s = load("cake,desk-up\ns,n,a\ncake,desk-down\n");
  skipIntro(s);
  until(s, [](const auto& s) { return s.Destination.has_value(); });
  EXPECT_EQ(s.Destination->SceneName, "title");
}

// ---- Keyboard ----------------------------------------------------------------------

TEST_F(NightStateTest, KeysPickRepliesWithTheTimingOfAClick) {
  using platform::Key;
  auto key = [](Key k) { return testsupport::Key(k); };
  const char* script = "cake,desk-up\nq,yes|no|wrong,yes\ns,n,abcdefghij\ns,n,next\n";
  auto s = load(script);
  skipIntro(s);
  // Nothing to pick before the replies are on screen: the keys do nothing.
  ASSERT_FALSE(s.ReplyDrop());
  for (Key k : {Key::Digit1, Key::Down, Key::Tab, Key::Enter}) step(s, key(k));
  EXPECT_EQ(s.Answer.ID, "");
  EXPECT_EQ(s.FocusedReply, -1);
  until(s, [](const auto& s) { return s.ReplyDrop().has_value(); });
  ASSERT_EQ(s.Whisper.Status, WhisperStatus::FloatingIn);
  // A number past the replies offered picks nothing; 2 picks the second, early.
  step(s, key(Key::Digit4));
  EXPECT_EQ(s.Answer.ID, "");
  step(s, key(Key::Digit2));
  EXPECT_EQ(s.Answer.ID, "no");
  EXPECT_EQ(s.KeyPicked, "no");
  EXPECT_FALSE(s.Answer.OnTime());
  EXPECT_EQ(s.FocusedReply, 1);  // the ring goes to the reply picked
  step(s);
  EXPECT_EQ(s.KeyPicked, "");
  // The arrows go round the replies in their order, both ways, and only
  // Return answers.
  struct Move {
    Key key;
    int focus;
  };
  for (auto [k, focus] : {Move{Key::Down, 2}, Move{Key::Right, 0}, Move{Key::Up, 2}, Move{Key::Left, 1},
                          Move{Key::Tab, 2}}) {
    step(s, key(k));
    EXPECT_EQ(s.FocusedReply, focus) << platform::KeyName(k);
  }
  EXPECT_EQ(s.Answer.ID, "no");
  until(s, [](const auto& s) { return s.Whisper.Status == WhisperStatus::FullyVisible; });
  step(s, key(Key::Enter));
  EXPECT_EQ(s.Answer.ID, "wrong");
  EXPECT_TRUE(s.Answer.OnTime());
  // Z answers as Return does: the last pick counts.
  step(s, key(Key::Up));
  step(s, key(Key::Up));
  step(s, key(Key::Z));
  EXPECT_EQ(s.Answer.ID, "yes");
  // The next line starts without a ring.
  until(s, [](const auto& s) { return s.Whisper.FullMsg == "next"; });
  EXPECT_EQ(s.FocusedReply, -1);
}

TEST_F(NightStateTest, KeysOnTheIntroCardAndTheGameOverScreen) {
  using platform::Key;
  {
    SCOPED_TRACE("Esc opens the card's menu; Return starts the fade");
    auto s = load("cake,desk-up\ns,n,A\n");
    step(s, testsupport::Key(Key::Enter));  // the key that opened the night does not count
    EXPECT_FALSE(s.IsIntroFading());
    step(s, testsupport::Key(Key::Escape));
    EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Save);
    s.Menu.Mode = game::menustate::MenuMode::Closed;
    step(s, testsupport::Key(Key::Enter));
    EXPECT_TRUE(s.IsIntroFading());
    step(s, testsupport::Key(Key::Escape));  // fading: too late for the menu
    EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Closed);
  }
  {
    SCOPED_TRACE("the ring walks the card's buttons; Return presses, Esc drops it");
    auto s = load("cake,desk-up\ns,n,A\n");
    step(s);
    step(s, testsupport::Key(Key::Right));
    EXPECT_EQ(s.FocusedNav, "save");
    step(s, testsupport::Key(Key::Right));
    step(s, testsupport::Key(Key::Right));
    EXPECT_EQ(s.FocusedNav, "settings");
    step(s, testsupport::Key(Key::Escape));
    EXPECT_EQ(s.FocusedNav, "");
    EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Closed);
    step(s, testsupport::Keys({{Key::Shift, 2}, {Key::Tab, 1}}));
    EXPECT_EQ(s.FocusedNav, "quit");
    step(s, testsupport::Key(Key::Enter));
    ASSERT_TRUE(s.ExitConfirm);
    EXPECT_EQ(s.ExitConfirm->ID, "exit");
    EXPECT_FALSE(s.IsIntroFading());
    s.ExitConfirm.reset();
    step(s, testsupport::Key(Key::Tab));
    step(s, testsupport::Key(Key::Tab));
    step(s, testsupport::Key(Key::Enter));
    EXPECT_EQ(s.Menu.Mode, game::menustate::MenuMode::Load);
    EXPECT_EQ(s.FocusedNav, "");
  }
  {
    SCOPED_TRACE("Return presses the retry button");
    data_.Scolds = {{{"silent", 0}}};
    auto s = load("cake,desk-up\nq,yes,yes\ns,n,abc\ns,n,next\n");
    skipIntro(s);
    until(s, [](const auto& s) { return s.Death.Status == DeathStatus::Dying; });
    EXPECT_FALSE(step(s, testsupport::Key(Key::Enter)));
    until(s, [](const auto& s) { return s.Death.Status == DeathStatus::GameOver; });
    EXPECT_FALSE(step(s, testsupport::Key(Key::Enter, 2)));  // held from before: no press
    EXPECT_TRUE(step(s, testsupport::Key(Key::Enter)));
  }
}
