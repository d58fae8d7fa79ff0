// The night drawer on the shipped night 1: where the whisper's letters fall,
// the intro card's bars and prompt, the replies' colours and blink, the cake's
// slide between the two desk views, the game over's cut to black with its
// music, the sounds, and the loading errors, from recorded draw calls.
#include "game/drawer/night/night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/layout/night/night.h"
#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace fs = std::filesystem;
using game::state::DeathStatus;
using game::state::WhisperStatus;
using testsupport::RecordingScreen;

namespace {

void useResolution(const char* res) {
  game::settings::Current.Resolution = res;
  game::settings::Current.WindowedResolution = res;
}

class NightDrawerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::audio::NewManualContext(platform::audio::kSampleRate); }
  void SetUp() override {
    lib::MountDirectory("");
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    useResolution("1920x1080");
    game::resource::Reset();
    ASSERT_TRUE(game::resource::Load("en"));
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
    platform::SetEventListener([this](const std::string& e) { events.push_back(e); });
    data.Progress = {"night", "1"};
    auto d = game::drawer::NewNight("en");
    ASSERT_TRUE(d) << d.error().Text();
    drawer.emplace(std::move(*d));
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
    game::resource::Reset();
    util::ResetUIText();
  }

  // One update as the scene wrapper runs it: the state, then the drawer.
  void step(platform::InputSnapshot in = {}) {
    ASSERT_TRUE(s.Load(data));
    ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
    s.Save(data);
    auto st = drawer->Update(s, testsupport::FrameOf(in));
    ASSERT_TRUE(st) << st.error().Text();
  }
  // The card's first update, a click on its background, its fade.
  void skipIntro() {
    step();
    step(testsupport::ReleaseUnits(100, 300));
    for (int i = 0; i < 45; ++i) step();
    ASSERT_FALSE(s.IsIntro);
  }
  template <typename F>
  int until(F done, platform::InputSnapshot in = {}, int limit = 3000) {
    for (int i = 1; i <= limit; ++i) {
      step(in);
      if (done()) return i;
    }
    ADD_FAILURE() << "never happened";
    return -1;
  }
  // The drawer fed a hand-made state.
  void feed(const game::state::Night& made, const platform::InputSnapshot& in = {}) {
    auto st = drawer->Update(made, testsupport::FrameOf(in));
    ASSERT_TRUE(st) << st.error().Text();
  }
  RecordingScreen draw() {
    RecordingScreen screen(game::layout::ScreenWidth(), game::layout::ScreenHeight());
    drawer->Draw(screen);
    return screen;
  }
  int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

  game::state::Night s;
  game::savedata::Data data;
  std::optional<game::drawer::Night> drawer;
  std::vector<std::string> events;
};

// The reply texts' glyph draws: the images between one blob (drawn at the
// day layout's scale) and the next, the last reply's up to the skip button.
std::vector<std::vector<RecordingScreen::ImageCall>> replyTexts(const RecordingScreen& screen) {
  const double blobScale = game::layout::Scale();
  std::vector<std::vector<RecordingScreen::ImageCall>> out;
  for (std::size_t i = 0; i + 1 < screen.images.size(); ++i) {
    const auto& im = screen.images[i];
    if (std::abs(im.opts.geo.sx - blobScale) < 1e-9) {
      out.emplace_back();
    } else if (!out.empty()) {
      out.back().push_back(im);
    }
  }
  return out;
}

}  // namespace

TEST(NightLayoutTest, NightUnitsInScreenPixels) {
  struct Case {
    const char* res;
    double scale;
    int ten, p15, p160, half, minusHalf;
  };
  // Half a pixel rounds away from zero: 0.125 units are 0.5 pixels at 1280x720.
  for (Case c : {Case{"1280x720", 4, 40, 6, 640, 1, -1}, Case{"1920x1080", 6, 60, 9, 960, 1, -1},
                 Case{"2560x1440", 8, 80, 12, 1280, 1, -1}, Case{"800x600", 6, 60, 9, 960, 1, -1}}) {
    SCOPED_TRACE(c.res);
    game::settings::Current.Resolution = c.res;
    namespace night = game::layout::night;
    EXPECT_EQ(night::Scale(), c.scale);
    EXPECT_EQ(night::Option().geo.sx, c.scale);
    EXPECT_EQ(night::Option().geo.sy, c.scale);
    EXPECT_EQ(night::Pixel(10).ToInt(), c.ten);
    EXPECT_EQ(night::Pixelf(1.5).ToInt(), c.p15);
    EXPECT_EQ(night::Pixel(160).ToInt(), c.p160);
    EXPECT_EQ(night::Pixelf(0.5 / c.scale).ToInt(), c.half);
    EXPECT_EQ(night::Pixelf(-0.5 / c.scale).ToInt(), c.minusHalf);
  }
  game::settings::Current = game::settings::getDefaultSettings();
}

// Letter 0 of a line floating in is drawn at 10 units from the left, 25 from
// the top, less 80 units on the update it appears, dropping into place with a
// cubic ease over the landing time.
TEST_F(NightDrawerTest, FirstLetterFallsIntoPlace) {
  struct Case {
    const char* res;
    int x, y, p80, f;
  };
  constexpr int L = game::state::Night::kLetterLandTicks;
  for (Case c : {Case{"1920x1080", 60, 150, 480, 4}, Case{"1280x720", 40, 100, 320, 3}}) {
    SCOPED_TRACE(c.res);
    useResolution(c.res);
    s = {};
    data = {};
    data.Progress = {"night", "1"};
    skipIntro();
    until([&] { return !s.Whisper.ShownMsg.empty(); });
    const int shownAt = s.Whisper.TotalTick.t;
    // Where the letter's image sits in its cell.
    std::vector<platform::Glyph> g;
    util::fontutil::LoadFont().AppendGlyphs(g, std::string(1, static_cast<char>(s.Whisper.ShownMsg[0])));
    ASSERT_EQ(g.size(), 1u);
    for (int i = 0; i <= L; ++i) {
      auto screen = draw();
      int age = s.Whisper.TotalTick.t - shownAt;
      const RecordingScreen::ImageCall* first = nullptr;
      for (const auto& im : screen.images)
        if (im.image == g[0].image.Data().get() && im.src == g[0].image.Bounds()) {
          first = &im;
          break;
        }
      ASSERT_NE(first, nullptr) << "age " << age;
      EXPECT_EQ(first->opts.geo.sx, c.f);
      EXPECT_DOUBLE_EQ(first->opts.geo.tx - g[0].x * c.f, c.x) << "age " << age;
      const double left = static_cast<double>(L - age) / L;
      EXPECT_DOUBLE_EQ(first->opts.geo.ty - g[0].y * c.f, c.y - static_cast<int>(c.p80 * left * left * left))
          << "age " << age;
      step();
    }
  }
}

// Letters of a later row drop only within the gap under the row above, and
// every letter has landed when the line counts as shown: the letters drawn on
// that update stay where they are until the line floats out.
TEST_F(NightDrawerTest, LettersKeepToTheirRowsAndLandBeforeTheLineIsShown) {
  struct Case {
    const char* lang;
    const char* res;
  };
  for (Case c : {Case{"en", "1280x720"}, Case{"en", "1920x1080"}, Case{"en", "2560x1440"}, Case{"ja", "1920x1080"}}) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.res);
    useResolution(c.res);
    game::settings::Current.Lang = c.lang;
    game::resource::Reset();
    ASSERT_TRUE(game::resource::Load(c.lang));
    s = {};
    data = {};
    data.Progress = {"night", "1"};
    // A drawer takes the face of the language it is built in.
    auto d = game::drawer::NewNight("en");
    ASSERT_TRUE(d) << d.error().Text();
    drawer.emplace(std::move(*d));
    skipIntro();
    until([&] { return s.Whisper.FullMsg.find('\n') != std::string::npos; });
    const int f = util::fontutil::Scale(2);
    // The atlas pages of the whisper's letters (a face fills page after page,
    // so a letter seen earlier may sit on another page than these).
    std::vector<platform::Glyph> g;
    util::fontutil::LoadFont().AppendGlyphs(g, s.Whisper.FullMsg);
    std::set<const platform::ImageData*> pages;
    for (const auto& glyph : g)
      if (glyph.image.Valid()) pages.insert(glyph.image.Data().get());
    ASSERT_FALSE(pages.empty());
    // The whisper's letters: the font's images at its magnification before
    // the first reply's blob; a row starts where the pen goes back left.
    auto rows = [&] {
      std::vector<std::vector<RecordingScreen::ImageCall>> out;
      double lastX = 1e9;
      for (const auto& im : draw().images) {
        if (std::abs(im.opts.geo.sx - game::layout::Scale()) < 1e-9) break;
        if (!pages.contains(im.image) || im.opts.geo.sx != f) continue;
        if (out.empty() || im.opts.geo.tx < lastX) out.emplace_back();
        out.back().push_back(im);
        lastX = im.opts.geo.tx;
      }
      return out;
    };
    auto bottom = [](const RecordingScreen::ImageCall& im) { return im.opts.geo.ty + im.src.h * im.opts.geo.sy; };
    while (s.Whisper.Status == WhisperStatus::FloatingIn) {
      auto r = rows();
      for (std::size_t k = 1; k < r.size(); ++k) {
        double above = 0, top = 1e9;
        for (const auto& im : r[k - 1]) above = std::max(above, bottom(im));
        for (const auto& im : r[k]) top = std::min(top, im.opts.geo.ty);
        EXPECT_GE(top, above) << "row " << k << " at whisper tick " << s.Whisper.TotalTick.t;
      }
      step();
    }
    ASSERT_EQ(s.Whisper.Status, WhisperStatus::FullyVisible);
    auto shown = rows();
    ASSERT_GE(shown.size(), 2u);
    for (int i = 0; i < 20; ++i) step();
    ASSERT_EQ(s.Whisper.Status, WhisperStatus::FullyVisible);
    auto later = rows();
    ASSERT_EQ(later.size(), shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k) {
      ASSERT_EQ(later[k].size(), shown[k].size());
      for (std::size_t i = 0; i < shown[k].size(); ++i)
        EXPECT_EQ(later[k][i].opts.geo.ty, shown[k][i].opts.geo.ty) << "row " << k << " letter " << i;
    }
  }
}

// A voice blip for every reveal step, none while the text stays the same.
TEST_F(NightDrawerTest, VoiceBlipPerRevealStep) {
  skipIntro();
  until([&] { return s.Whisper.Status == WhisperStatus::FloatingIn && !s.Whisper.FullMsg.empty(); });
  events.clear();
  int changes = 0;
  auto shown = s.Whisper.ShownMsg;
  until([&] {
    if (s.Whisper.ShownMsg != shown) {
      ++changes;
      shown = s.Whisper.ShownMsg;
    }
    return s.Whisper.Status == WhisperStatus::FloatingOut;
  });
  EXPECT_GT(changes, 5);
  EXPECT_EQ(count("fx yorie_voice"), changes);
}

TEST_F(NightDrawerTest, IntroCardBarsSlideApart) {
  struct Case {
    const char* res;
    bool fading;
    int t;
    int h;  // bar height; 0: no bars
  };
  for (Case c : {Case{"1920x1080", false, 5, 240}, Case{"1920x1080", true, 0, 240}, Case{"1920x1080", true, 22, 74},
                 Case{"1920x1080", true, 23, 68}, Case{"1920x1080", true, 44, 1}, Case{"1280x720", false, 5, 160},
                 Case{"1280x720", true, 22, 49}}) {
    SCOPED_TRACE(std::string(c.res) + (c.fading ? " fading " : " ") + std::to_string(c.t));
    useResolution(c.res);
    game::state::Night card = s;
    step();  // the card, with its script started
    card = s;
    if (c.fading) card.IntroTick.Change(game::state::IntroPhase::Fading);
    card.IntroTick.t = c.t;
    feed(card);
    auto screen = draw();
    ASSERT_EQ(screen.fills.size(), 2u);
    const int W = game::layout::ScreenWidth(), H = game::layout::ScreenHeight();
    EXPECT_EQ(screen.fills[0].y, 0);
    EXPECT_EQ(screen.fills[0].w, W);
    EXPECT_EQ(screen.fills[0].h, c.h);
    EXPECT_EQ(screen.fills[1].y, H - c.h);
    EXPECT_EQ(screen.fills[1].h, c.h);
  }
  // The fade's 45th update ends the card.
  useResolution("1920x1080");
  skipIntro();
  EXPECT_TRUE(draw().fills.empty());
}

TEST_F(NightDrawerTest, PromptBlinksFromTheEighthSecond) {
  step();
  const auto prompt = platform::Color::RGBA8(255, 255, 255, 0);
  struct Case {
    int tick;
    bool fading, shown;
  };
  for (Case c : {Case{239, false, false}, Case{240, false, true}, Case{269, false, true}, Case{270, false, false},
                 Case{299, false, false}, Case{300, false, true}, Case{300, true, false}}) {
    SCOPED_TRACE(std::to_string(c.tick) + (c.fading ? " fading" : ""));
    auto card = s;
    card.Tick.t = c.tick;
    if (c.fading) card.IntroTick.Change(game::state::IntroPhase::Fading);
    feed(card);
    auto screen = draw();
    // The cursor is on no button: only the prompt adds white light.
    bool shown = false;
    for (const auto& im : screen.images) shown |= im.opts.color == prompt;
    EXPECT_EQ(shown, c.shown);
  }
}

// A hovered reply is grey while the words float in, white once they are all
// shown; the chosen one blinks, 9 updates on and 6 off; hover and choice each
// sound once.
TEST_F(NightDrawerTest, ReplyColoursAndBlink) {
  skipIntro();
  until([&] { return s.Scripter.Candidates.size() >= 2 && s.Whisper.Status == WhisperStatus::FloatingIn &&
                     s.Whisper.TotalTick.t > 19 && !s.CandidatePositions.empty(); });
  ASSERT_TRUE(s.Answer.ID.empty());
  auto hoverOn = [&] {
    return testsupport::AtUnits(s.CandidatePositions[0].Cx, s.CandidatePositions[0].Cy + s.ReplyDrop().value_or(0));
  };
  events.clear();
  step(hoverOn());
  ASSERT_EQ(drawer->HoverTick().name, s.Scripter.Candidates[0].ID);
  step(hoverOn());
  EXPECT_EQ(count("fx ui_hover"), 1);
  {
    auto texts = replyTexts(draw());
    ASSERT_GE(texts.size(), 2u);
    ASSERT_FALSE(texts[0].empty());
    const auto& w = s.Whisper;
    double p = w.TotalTick.t / (3.0 * static_cast<double>(w.FullMsg.size()));
    int v = static_cast<int>(std::ceil(200 * p));
    EXPECT_EQ(texts[0][0].opts.color, platform::Color::RGBA8(v, v, v, 255));
    EXPECT_EQ(texts[1][0].opts.color, platform::Color::RGBA8(v, v, v, 255));
  }
  until([&] { return s.Whisper.Status == WhisperStatus::FullyVisible; }, hoverOn());
  step(hoverOn());
  {
    auto texts = replyTexts(draw());
    EXPECT_EQ(texts[0][0].opts.color, platform::Color::White());
    EXPECT_EQ(texts[1][0].opts.color, platform::Color::RGBA8(200, 200, 200, 255));
  }
  EXPECT_EQ(count("fx ui_hover"), 1);

  auto click = hoverOn();
  click.left.released = true;
  step(click);
  ASSERT_EQ(s.Answer.ID, s.Scripter.Candidates[0].ID);
  std::vector<int> hidden;
  for (int i = 0; i < 30 && s.Whisper.Status == WhisperStatus::FullyVisible; ++i) {
    auto texts = replyTexts(draw());
    if (texts[0].empty())
      hidden.push_back(drawer->AnswerTick().t);
    else
      EXPECT_EQ(texts[0][0].opts.color, platform::Color::White());
    step(hoverOn());
  }
  // Drawn after the update that counted t: hidden for t mod 15 in 0..5.
  std::vector<int> want;
  for (int t = 1; t <= 30; ++t)
    if (t % 15 <= 5) want.push_back(t);
  ASSERT_GE(hidden.size(), 6u);
  want.resize(hidden.size());
  EXPECT_EQ(hidden, want);
  EXPECT_EQ(count("fx ui_submit"), 1);
}

// Where two replies overlap, the one drawn over the other is lit and sounds.
TEST_F(NightDrawerTest, HoverHighlightIsTheReplyDrawnOnTop) {
  platform::InputSnapshot in;
  skipIntro();
  until([&] { return s.Scripter.Candidates.size() >= 2 && s.Whisper.Status == WhisperStatus::FullyVisible &&
                     s.ReplyDrop(); });
  auto made = s;
  auto& pos = made.CandidatePositions;
  pos[1].Cx = pos[0].Cx + 60;
  pos[1].Cy = pos[0].Cy + 20;
  in = testsupport::AtUnits(pos[0].Cx + 30, pos[0].Cy + 10 + *made.ReplyDrop());
  events.clear();
  feed(made, in);
  EXPECT_EQ(drawer->HoverTick().name, made.Scripter.Candidates[1].ID);
  EXPECT_EQ(count("fx ui_hover"), 1);
  auto texts = replyTexts(draw());
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0][0].opts.color, platform::Color::RGBA8(200, 200, 200, 255));
  EXPECT_EQ(texts[1][0].opts.color, platform::Color::White());
}

// The close view slides down into place over 60 updates; to the desk view it
// first slides back up over 30, then the desk view shows without offset.
TEST_F(NightDrawerTest, DeskUpToDeskDownSlide) {
  for (const char* res : {"1920x1080", "1280x720"}) {
    SCOPED_TRACE(res);
    useResolution(res);
    const double m = -60 * game::layout::night::Scale();
    skipIntro();
    auto made = s;
    auto at = [&](const char* cake, int t) {
      made.Scripter.Cake = cake;
      if (made.CakeTick.name != cake) made.CakeTick.Change(cake);
      made.CakeTick.t = t;
      made.CakeTick.d = 1;
      feed(made);
    };
    at("desk-up", 1);
    EXPECT_EQ(drawer->ActualCake(), "desk-up");
    EXPECT_NEAR(drawer->CakeOffset(), (1 - std::sin(std::numbers::pi / 120)) * m, 1e-9);
    at("desk-up", 30);
    EXPECT_NEAR(drawer->CakeOffset(), (1 - std::sin(std::numbers::pi / 4)) * m, 1e-9);
    at("desk-up", 60);
    EXPECT_EQ(drawer->CakeOffset(), 0);
    for (int t = 1; t < 30; ++t) {
      at("desk-down", t);
      ASSERT_EQ(drawer->ActualCake(), "desk-up") << t;
      EXPECT_NEAR(drawer->CakeOffset(), (1 - std::cos(t * std::numbers::pi / 60)) * m, 1e-9) << t;
      auto screen = draw();
      ASSERT_FALSE(screen.images.empty());
      EXPECT_NEAR(screen.images[0].opts.geo.ty, drawer->CakeOffset(), 1e-9);
    }
    at("desk-down", 30);
    EXPECT_EQ(drawer->ActualCake(), "desk-down");
    EXPECT_EQ(drawer->CakeOffset(), 0);
    EXPECT_EQ(draw().images[0].opts.geo.ty, 0);
    s = {};
  }
}

TEST_F(NightDrawerTest, CakeActionsFollowTheLineAndTheDeath) {
  skipIntro();
  until([&] { return s.IsTalking(); });
  const auto& acts = drawer->CakeActions();
  ASSERT_GE(acts.size(), 2u);
  EXPECT_EQ(acts.back(), "exp_normal-vocal");
  EXPECT_EQ(std::vector<std::string>(acts.begin(), acts.end() - 1), s.Scripter.Actions);
  auto made = s;
  made.Death.Status = DeathStatus::Shifting;
  made.Death.Tick.Change(DeathStatus::Shifting);
  made.Death.Tick.Advance(47);
  made.Death.Tick.d = 1;
  feed(made);
  EXPECT_EQ(acts.back(), "exp_angry");
  made.Death.Tick.Advance(1);
  feed(made);
  EXPECT_EQ(acts.back(), "gameover");
  EXPECT_EQ(acts[acts.size() - 2], "exp_angry");
  made.Death.Status = DeathStatus::Dying;
  feed(made);
  EXPECT_EQ(acts.back(), "gameover");
  // She keeps that pose under the closing iris of the game-over screen.
  made.Death.Status = DeathStatus::GameOver;
  made.Death.Tick.Change(DeathStatus::GameOver);
  for (int t = 1; t <= 45; ++t) {
    made.Death.Tick.Advance(1);
    feed(made);
    EXPECT_EQ(acts.back(), "gameover") << t;
  }
}

// The mask plays, the screen cuts to black at 45, the black fades out until
// 90 over the game-over screen.
TEST_F(NightDrawerTest, GameOverCutsToBlack) {
  skipIntro();
  auto made = s;
  made.Death.Status = DeathStatus::GameOver;
  made.Death.Reason = game::scripter::ScoldKind::WrongAnswer;
  made.Death.Tick.Change(DeathStatus::GameOver);
  const int W = game::layout::ScreenWidth(), H = game::layout::ScreenHeight();
  for (int t = 1; t <= 95; ++t) {
    SCOPED_TRACE(t);
    events.clear();
    made.Death.Tick.Advance(1);
    feed(made);
    auto screen = draw();
    int black = -1;
    for (const auto& f : screen.fills)
      if (f.color.r == 0 && f.w == W && f.h == H) black = static_cast<int>(std::lround(f.color.a * 255));
    if (t < 45) {
      EXPECT_EQ(black, -1);
      ASSERT_FALSE(screen.fills.empty());  // the red light
      EXPECT_NEAR(screen.fills[0].color.a * 255, 200 - 10 * std::min(t, 5), 1e-3);
    } else if (t < 90) {
      // The shared fade's rule: 255 (45 - s) / 45 truncated, exactly.
      EXPECT_EQ(black, 255 * (90 - t) / 45);
    } else {
      EXPECT_EQ(black, -1);
    }
    if (t == 45) {
      EXPECT_EQ(black, 255);
    }
  }
}

// The retry label is white under the cursor, else grey.
TEST_F(NightDrawerTest, RetryLabelLightsUnderTheCursor) {
  platform::InputSnapshot in;
  skipIntro();
  auto made = s;
  made.Death.Status = DeathStatus::GameOver;
  made.Death.Reason = game::scripter::ScoldKind::WrongAnswer;
  made.Death.Tick.Change(DeathStatus::GameOver);
  made.Death.Tick.Advance(100);
  feed(made);
  auto lastColor = [&] { return draw().images.back().opts.color; };
  EXPECT_EQ(lastColor(), platform::Color::RGBA8(200, 200, 200, 255));
  in = testsupport::At(game::layout::night::kRetryButton);
  feed(made, in);
  EXPECT_EQ(lastColor(), platform::Color::White());
}

// The replies are gone once she is dying: where they drifted is silent.
TEST_F(NightDrawerTest, NoReplySoundsOnceDying) {
  platform::InputSnapshot in;
  skipIntro();
  until([&] { return !s.CandidatePositions.empty() && !s.Scripter.Candidates.empty() && s.ReplyDrop(); });
  in = testsupport::AtUnits(s.CandidatePositions[0].Cx, s.CandidatePositions[0].Cy + *s.ReplyDrop());
  ASSERT_FALSE(s.GetHoveredCandidate(in).empty());
  for (auto status : {DeathStatus::Dying, DeathStatus::GameOver}) {
    auto made = s;
    made.Death.Status = status;
    made.Death.Tick.Change(status);
    events.clear();
    for (int i = 0; i < 3; ++i) {
      made.Death.Tick.Advance(1);
      feed(made, in);
    }
    EXPECT_TRUE(drawer->HoverTick().name.empty());
    EXPECT_EQ(count("fx ui_hover"), 0);
  }
}

TEST_F(NightDrawerTest, SkipButtonLitWhileHoveredOrSkipping) {
  platform::InputSnapshot in;
  skipIntro();
  auto last = [&] { return draw().images.back(); };
  auto normal = last();
  EXPECT_DOUBLE_EQ(normal.opts.geo.tx, 1844);
  EXPECT_DOUBLE_EQ(normal.opts.geo.ty, 20);
  EXPECT_DOUBLE_EQ(normal.opts.geo.sx, 4);
  step(testsupport::HoldS(3));
  ASSERT_TRUE(s.IsSkipping);
  auto lit = last();
  EXPECT_NE(lit.image, normal.image);
  step();
  EXPECT_EQ(last().image, normal.image);
  in = testsupport::At(game::layout::night::kSkipButton);
  step(in);
  EXPECT_EQ(last().image, lit.image);
}

TEST_F(NightDrawerTest, LoadErrorsNameWhatIsMissing) {
  struct Case {
    const char* missing;
    const char* error;  // the start of the error
  };
  const Case cases[] = {
      {"images/ui/skip_icon_normal.png", "failed to load skip icon (normal): "},
      {"images/ui/skip_icon_highlighted.png", "failed to load skip icon (highlighted): "},
      {"images/ui/skip_icon_invalid.png", "failed to load skip icon (invalid): "},
      {"images/night/death/bg", "directory or file not found: "},
      {"images/night/death/quote.png", ""},
      {"images/ui/discarded.png", ""},
      {"fx/ui_submit.ogg", ""},
  };
  const fs::path src = fs::path(YORIE_SOURCE_DIR) / "assets/demo";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    testsupport::MountedDir dir;
    for (const char* sub : {"images/ui", "images/night", "images/effects"}) {
      fs::create_directories(dir.Path(sub));
      fs::copy(src / sub, dir.Path(sub), fs::copy_options::recursive);
    }
    for (const char* f : {"fx/yorie_voice.ogg", "fx/ui_hover.ogg", "fx/ui_submit.ogg"}) dir.Copy(src / f, f);
    ASSERT_TRUE(game::drawer::NewNight("en")) << "with everything";
    dir.Remove(c.missing);
    auto d = game::drawer::NewNight("en");
    ASSERT_FALSE(d);
    EXPECT_TRUE(d.error().Text().starts_with(c.error)) << d.error().Text();
    EXPECT_NE(d.error().Text().find(fs::path(c.missing).filename().string()), std::string::npos)
        << d.error().Text();
  }
}

