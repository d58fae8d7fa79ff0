// Night 1 played through in the scene flow with the frame of every update
// drawn, as a player sees it: no frame leaves part of the screen undrawn
// (the close view slides in and out, also when she turns to the player
// before a death in the desk view), the whisper's letters read against what lies around them wherever they fall,
// and so does the intro card's prompt.
//
// The play: the intro card stays until its prompt has blinked twice; a
// wrong reply in the desk view brings the scold scene in the close view and
// the exchange again; a second wrong reply kills in the close view; after
// the retry the kept scold makes a wrong reply kill at once in the desk
// view; after the second retry the night is answered well to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/layout/day/layout.h"
#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/scene/night.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "platform/app.h"
#include "platform/events.h"
#include "platform/headless/soft_screen.h"
#include "platform/input.h"
#include "platform/text.h"
#include "support/contrast.h"
#include "support/support.h"

namespace {

namespace contrast = testsupport::contrast;

// The draws of one frame, kept so that the frame can be rendered as it
// stands after any of them.
class Frame : public platform::Screen {
 public:
  struct Call {
    platform::Image image;  // invalid: a filled rectangle
    platform::DrawOptions opts;
    double x = 0, y = 0, w = 0, h = 0;
  };

  Frame(int w, int h) : soft_(w, h) {}
  int Width() const override { return soft_.Width(); }
  int Height() const override { return soft_.Height(); }
  void Clear(platform::Color) override { calls.clear(); }
  void DrawImage(const platform::Image& img, const platform::DrawOptions& opts) override {
    calls.push_back({img, opts});
  }
  void FillRect(double x, double y, double w, double h, platform::Color c) override {
    Call f;
    f.opts.color = c;
    f.x = x, f.y = y, f.w = w, f.h = h;
    calls.push_back(f);
  }
  void DebugPrint(const std::string&, int, int) override {}
  std::uint32_t ReadPixel(int x, int y) override { return soft_.ReadPixel(x, y); }
  util::Status SavePNG(const std::string& path) override { return soft_.SavePNG(path); }

  // The first n draws over a see-through screen: what no draw covers keeps
  // alpha 0.
  void Render(std::size_t n) {
    soft_.Clear({0, 0, 0, 0});
    for (std::size_t i = 0; i < n && i < calls.size(); ++i) {
      const auto& c = calls[i];
      if (c.image.Valid())
        soft_.DrawImage(c.image, c.opts);
      else
        soft_.FillRect(c.x, c.y, c.w, c.h, c.opts.color);
    }
  }
  const std::uint8_t* Pixel(int x, int y) const {
    return soft_.Bytes().data() + (static_cast<std::size_t>(y) * soft_.Width() + x) * 4;
  }
  double Luminance(int x, int y) const {
    const auto* p = Pixel(x, y);
    return contrast::Luminance(p[0], p[1], p[2]);
  }

  std::vector<Call> calls;

 private:
  platform::headless::SoftScreen soft_;
};

int snap(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The worst contrast found in a frame, and where.
struct Worst {
  double ratio = 1e9;
  int x = -1, y = -1;
};

// A glyph image drawn magnified k times with its top-left at (x0, y0).
struct Cells {
  const platform::Image* image;
  int x0, y0, k;
  bool ink(int c, int r) const {
    return c >= 0 && r >= 0 && c < image->Width() && r < image->Height() && platform::A(image->PixelAt(c, r)) > 0;
  }
  // Calls f(x, y) for each screen pixel of glyph cell (c, r).
  template <typename F>
  void each(int c, int r, int W, int H, F&& f) const {
    for (int y = std::max(0, y0 + r * k); y < std::min(H, y0 + (r + 1) * k); ++y)
      for (int x = std::max(0, x0 + c * k); x < std::min(W, x0 + (c + 1) * k); ++x) f(x, y);
  }
};

// Text drawn as glyph images magnified by a whole number: the contrast of
// each letter's strokes against the pixels that touch them (one glyph pixel
// around each stroke pixel, the eight neighbours), on the rendered frame.
// Pixels covered by strokes of any of the letters are text, not ground.
Worst measureLetters(const Frame& frame, const std::vector<const Frame::Call*>& letters,
                     std::vector<std::uint8_t>& strokes) {
  const int W = frame.Width(), H = frame.Height();
  strokes.assign(static_cast<std::size_t>(W) * H, 0);
  std::vector<Cells> cells;
  for (const auto* l : letters) {
    const auto& g = l->opts.geo;
    EXPECT_EQ(g.sx, std::round(g.sx));
    EXPECT_EQ(g.sx, g.sy);
    cells.push_back({&l->image, snap(g.tx), snap(g.ty), static_cast<int>(g.sx)});
  }
  for (const auto& c : cells)
    for (int r = 0; r < c.image->Height(); ++r)
      for (int col = 0; col < c.image->Width(); ++col)
        if (c.ink(col, r)) c.each(col, r, W, H, [&](int x, int y) { strokes[static_cast<std::size_t>(y) * W + x] = 1; });

  Worst worst;
  std::vector<double> ink;
  for (const auto& c : cells) {
    ink.clear();
    for (int r = 0; r < c.image->Height(); ++r)
      for (int col = 0; col < c.image->Width(); ++col)
        if (c.ink(col, r))
          c.each(col, r, W, H, [&](int x, int y) {
            double l = frame.Luminance(x, y);
            if (std::find(ink.begin(), ink.end(), l) == ink.end()) ink.push_back(l);
          });
    if (ink.empty()) continue;  // off the screen
    for (int r = -1; r <= c.image->Height(); ++r)
      for (int col = -1; col <= c.image->Width(); ++col) {
        if (c.ink(col, r)) continue;
        bool touches = false;
        for (int dr = -1; dr <= 1 && !touches; ++dr)
          for (int dc = -1; dc <= 1 && !touches; ++dc) touches = c.ink(col + dc, r + dr);
        if (!touches) continue;
        c.each(col, r, W, H, [&](int x, int y) {
          if (strokes[static_cast<std::size_t>(y) * W + x]) return;
          double ground = frame.Luminance(x, y);
          for (double l : ink) {
            double q = contrast::Ratio(l, ground);
            if (q < worst.ratio) worst = {q, x, y};
          }
        });
      }
  }
  return worst;
}

// The image and place in its atlas page of the glyph of each code point.
class Glyphs {
 public:
  explicit Glyphs(platform::Face face) : face_(std::move(face)) {}
  void Add(std::string_view utf8) {
    scratch_.clear();
    face_.AppendGlyphs(scratch_, utf8);
    for (const auto& g : scratch_)
      if (g.image.Valid()) known_.insert({g.image.Data().get(), key(g.image.Bounds())});
  }
  void Add(const std::u32string& text) {
    for (char32_t c : text) {
      if (c == U'\n' || done_.contains(c)) continue;
      done_.insert(c);
      Add(utf8(c));
    }
  }
  bool Has(const platform::Image& img) const {
    return img.Valid() && known_.contains({img.Data().get(), key(img.Bounds())});
  }

 private:
  static std::tuple<int, int, int, int> key(platform::Rect r) { return {r.x, r.y, r.w, r.h}; }
  static std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
  }

  platform::Face face_;
  std::vector<platform::Glyph> scratch_;
  std::set<std::pair<const platform::ImageData*, std::tuple<int, int, int, int>>> known_;
  std::set<char32_t> done_;
};

// One move of the play: when the event `await` comes (its whole text, or its
// start followed by a space), `after` updates later click reply `reply`
// where it can be picked, or else the point (x, y) of the 960-unit grid.
struct Move {
  std::string await;
  std::string reply;
  int after = 1;
  int x = 0, y = 0;
};

constexpr int kPromptBlinkedTwice = 330;  // shown on updates 240-269 and 300-329
const Move kStart{"night intro start", "", 10, 480, 150};  // the card, clear of its buttons
const Move kRetry{"night gameover", "", 100, 480, 405};

const std::vector<Move> kPlay = {
    {"night intro start", "", kPromptBlinkedTwice, 480, 150},
    {"night shown main-10", "wrong"},  // desk view: the scold scene, in the close view
    {"night shown misc-4", "sorry"},
    {"night shown main-10", "sou"},
    {"night shown main-25", "wrong"},  // close view: death
    kRetry,
    kStart,
    {"night shown main-10", "wrong"},  // desk view: death at once, she turns first
    kRetry,
    kStart,
    {"night shown main-10", "sou"},
    {"night shown main-25", "yes"},
    {"night shown main-37", "yes"},
    {"night shown main-51", "thanks"},
    {"night shown main-61", "good"},
    {"night shown main-72", "thanks"},
};
// The intro card alone: its prompt blinks twice, then the card fades.
const std::vector<Move> kCardOnly = {{"night intro start", "", kPromptBlinkedTwice, 480, 150}};

struct Setting {
  const char* lang;
  const char* resolution;
};
void PrintTo(const Setting& s, std::ostream* os) { *os << s.lang << " " << s.resolution; }
std::string settingName(const ::testing::TestParamInfo<Setting>& p) {
  std::string s = std::string(p.param.lang) + "_" + p.param.resolution;
  std::replace(s.begin(), s.end(), '-', '_');
  return s;
}

class NightFramesTest : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Fullscreen = false;
    game::settings::Current.Lang = GetParam().lang;
    game::settings::Current.Resolution = game::settings::Current.WindowedResolution = GetParam().resolution;
    game::settings::Current.MusicVolume = game::settings::Current.FXVolume = 0;
    platform::Window().monitorWidth = 2560;
    game::resource::Reset();
    ASSERT_TRUE(util::LoadUIText(GetParam().lang));  // as the game's start-up does
    platform::SetEventListener([this](const std::string& e) { heard(e); });
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
    game::resource::Reset();
    util::ResetUIText();
  }

  void heard(const std::string& e) {
    if (next_ >= plan_.size() || due_) return;
    const auto& await = plan_[next_].await;
    if (e == await || e.starts_with(await + " ")) due_ = tick_ + plan_[next_].after;
  }
  static constexpr int kNightLimit = 30000;
  game::scene::Night* night() {
    return game.SceneManager ? dynamic_cast<game::scene::Night*>(game.SceneManager->Current()) : nullptr;
  }

  // Plays night 1 by `plan`, calling `look` with each update's frame, until
  // it leaves (which it must) or, with a limit, for `limit` updates; every
  // move must have been made.
  void play(const std::vector<Move>& plan, const std::function<void(Frame&)>& look, int limit = 0) {
    plan_ = plan;
    ASSERT_TRUE(game.Update({}));  // the manager and the new-game data
    game.SceneManager->SaveData.Progress = {"night", "1"};
    game.SceneManager->GoTo("night", "1");
    const double s = game::layout::Scale();
    const int W = game::layout::ScreenWidth(), H = game::layout::ScreenHeight();
    Frame frame(W, H);
    platform::InputSnapshot rest;
    rest.cursorX = W / 2;
    rest.cursorY = H / 2;
    for (tick_ = 1; tick_ <= (limit ? limit : kNightLimit); ++tick_) {
      platform::InputSnapshot in = rest;
      if (due_ && tick_ >= *due_ && night()) {
        const Move& m = plan_[next_];
        std::optional<std::pair<int, int>> at;
        if (m.reply.empty())
          at = std::pair{static_cast<int>(std::lround(m.x * s)), static_cast<int>(std::lround(m.y * s))};
        else
          at = night()->ReplyPoint(m.reply);  // tried again each update until it can be picked
        if (at) {
          in.cursorX = at->first;
          in.cursorY = at->second;
          in.left.released = true;
          ++next_;
          due_.reset();
        }
      }
      auto st = game.Update(in);
      ASSERT_TRUE(st) << st.error().Text();
      if (!night()) break;
      frame.Clear(platform::Color::Black());
      game.Draw(frame);
      look(frame);
    }
    EXPECT_EQ(next_, plan_.size()) << "the play stopped at update " << tick_ << " waiting for: "
                                   << (next_ < plan_.size() ? plan_[next_].await : "");
    if (!limit) {
      EXPECT_FALSE(night()) << "night 1 did not end";
    }
  }
  const game::state::Night& state() { return night()->State(); }
  int tick() const { return tick_; }

  testsupport::ScratchDir dir;
  testsupport::ScopedEnv debug{"DEBUG", nullptr};
  game::scene::Game game;

 private:
  std::vector<Move> plan_;
  std::size_t next_ = 0;
  std::optional<int> due_;
  int tick_ = 0;
};

// Frames that fell short, with the first and the worst.
struct Tally {
  int frames = 0, short_ = 0;
  std::string first, worst;
  double worstValue = 1e9;
  void Add(bool ok, double value, const std::string& where) {
    ++frames;
    if (ok) return;
    if (++short_ == 1) first = where;
    if (value < worstValue) {
      worstValue = value;
      worst = where;
    }
  }
};

constexpr double kReadable = 4.5;

class WhisperFramesTest : public NightFramesTest {};

// Every letter of the whisper, settling, shown, falling away or placed above
// the screen, on every frame where it is drawn: its strokes against the
// pixels around them at 4.5:1 or more.
TEST_P(WhisperFramesTest, LettersReadWhereverTheyFall) {
  Glyphs glyphs(util::fontutil::LoadFont());
  const int F = util::fontutil::Scale(2);
  const double blobScale = game::layout::Scale();
  std::vector<const Frame::Call*> letters;
  std::vector<std::uint8_t> strokes;
  Tally tally;
  int lettersSeen = 0;
  play(kPlay, [&](Frame& frame) {
    const auto& s = state();
    glyphs.Add(s.Whisper.ShownMsg);
    // The whisper is drawn after the picture and the card and before the
    // first reply's blob.
    letters.clear();
    std::size_t end = 0;
    for (std::size_t i = 0; i < frame.calls.size(); ++i) {
      const auto& c = frame.calls[i];
      if (!c.image.Valid()) continue;
      if (c.opts.geo.sx == blobScale) break;
      if (c.opts.geo.sx == F && c.opts.color.r > 0 && glyphs.Has(c.image)) {
        letters.push_back(&c);
        end = i + 1;
      }
    }
    if (letters.empty()) return;
    lettersSeen += static_cast<int>(letters.size());
    frame.Render(end);
    auto w = measureLetters(frame, letters, strokes);
    std::ostringstream where;
    where << "update " << tick() << " (line " << s.Scripter.CurrentID() << (s.Scripter.PlayingMisc() ? " misc" : "")
          << "): " << w.ratio << ":1 at " << w.x << "," << w.y;
    tally.Add(w.ratio >= kReadable, w.ratio, where.str());
  });
  EXPECT_GT(lettersSeen, 1000);
  EXPECT_EQ(tally.short_, 0) << tally.short_ << " of " << tally.frames << " frames with letters read below "
                             << kReadable << ":1; first " << tally.first << "; worst " << tally.worst;
}

INSTANTIATE_TEST_SUITE_P(Night1, WhisperFramesTest,
                         ::testing::Values(Setting{"en", "1280x720"}, Setting{"ja", "1280x720"},
                                           Setting{"zh-cn", "1280x720"}, Setting{"zh-tw", "1280x720"},
                                           Setting{"en", "1920x1080"}, Setting{"ja", "2560x1440"}),
                         settingName);

class CoveredFramesTest : public NightFramesTest {};

// The picture covers the whole screen on every frame: the slides between
// the close and the desk view, the deaths and the game-over screen.
TEST_P(CoveredFramesTest, NoFrameLeavesPartOfTheScreenUndrawn) {
  Tally tally;
  int slidesIn = 0, slidesOut = 0;
  play(kPlay, [&](Frame& frame) {
    frame.Render(frame.calls.size());
    const int W = frame.Width(), H = frame.Height();
    int undrawn = 0, top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (frame.Pixel(x, y)[3] != 255) {
          ++undrawn;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    const auto& cake = state().Scripter.Cake;
    if (state().CakeTick.t == 1) {
      slidesIn += cake == "desk-up";
      slidesOut += cake == "desk-down" && night()->Drawer()->ActualCake() == "desk-up";
    }
    std::ostringstream where;
    where << "update " << tick() << " (cake " << cake << " " << state().CakeTick.t << "): " << undrawn
          << " pixels in rows " << top << " to " << bottom;
    tally.Add(undrawn == 0, -undrawn, where.str());
  });
  // The play slides the close view in for the scold, the two questions and
  // the death in the desk view, and out again twice.
  EXPECT_GE(slidesIn, 5);
  EXPECT_GE(slidesOut, 2);
  EXPECT_EQ(tally.short_, 0) << tally.short_ << " of " << tally.frames
                             << " frames leave part of the screen undrawn; first " << tally.first << "; worst "
                             << tally.worst;
}

INSTANTIATE_TEST_SUITE_P(Night1, CoveredFramesTest,
                         ::testing::Values(Setting{"en", "1280x720"}, Setting{"en", "1920x1080"}), settingName);

class PromptFramesTest : public NightFramesTest {};

// The intro card's blinking prompt against what lies around its letters,
// on every frame it shows.
TEST_P(PromptFramesTest, PromptReadsOnTheCard) {
  Glyphs glyphs(util::fontutil::LoadFont());
  const int size = util::fontutil::Scale(1);
  const auto prompt = platform::Color::RGBA8(255, 255, 255, 0);
  std::vector<const Frame::Call*> letters;
  std::vector<std::uint8_t> strokes;
  Tally tally;
  bool laidOut = false;
  play(kCardOnly, [&](Frame& frame) {
    if (!laidOut) glyphs.Add(util::GetLocalizedText("night", "click_to_start"));
    laidOut = true;
    letters.clear();
    std::size_t end = 0;
    for (std::size_t i = 0; i < frame.calls.size(); ++i) {
      const auto& c = frame.calls[i];
      if (c.opts.geo.sx == size && c.opts.color == prompt && glyphs.Has(c.image)) {
        letters.push_back(&c);
        end = i + 1;
      }
    }
    if (letters.empty()) return;
    frame.Render(end);
    auto w = measureLetters(frame, letters, strokes);
    std::ostringstream where;
    where << "update " << tick() << ": " << w.ratio << ":1 at " << w.x << "," << w.y;
    tally.Add(w.ratio >= kReadable, w.ratio, where.str());
  }, 600);
  EXPECT_EQ(tally.frames, 60);  // two blinks of 30 updates
  EXPECT_EQ(tally.short_, 0) << tally.short_ << " of " << tally.frames << " frames with the prompt below "
                             << kReadable << ":1; first " << tally.first << "; worst " << tally.worst;
}

std::vector<Setting> everySetting() {
  std::vector<Setting> out;
  for (const char* lang : {"en", "ja", "zh-cn", "zh-tw"})
    for (const char* res : {"1280x720", "1920x1080", "2560x1440"}) out.push_back({lang, res});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Night1, PromptFramesTest, ::testing::ValuesIn(everySetting()), settingName);

}  // namespace
