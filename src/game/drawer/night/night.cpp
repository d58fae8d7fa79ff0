#include "game/drawer/night/night.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/drawer/text.h"
#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/debug.h"
#include "game/util/fade.h"
#include "game/util/focus.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::drawer {

namespace night = layout::night;
using state::DeathStatus;
using state::WhisperStatus;

namespace {

constexpr std::string_view kDeskUp = "desk-up";
constexpr std::string_view kDeskDown = "desk-down";
constexpr int kReplyTextSize = 2;
// The game-over screen cuts to black at the state's kCutToBlackAt and the
// black clears over kCutToBlackTicks.
constexpr int kCutToBlackAt = state::Night::kCutToBlackAt;
constexpr int kCutToBlackTicks = 45;

// One code point as UTF-8, appended.
void appendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The whisper's letters fall across the whole picture, light and dark: each
// has a rim one font pixel wide in the outline plum of the art, so that the
// white strokes read on her face, the lamp and the notebook alike.
constexpr std::uint8_t kRim[3] = {43, 29, 42};

// The glyph's strokes grown by one pixel each way (the eight neighbours), in
// the rim colour; its top-left lies one pixel up and left of the glyph's.
platform::Image outlineOf(const platform::Image& glyph) {
  const int w = glyph.Width(), h = glyph.Height();
  auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && platform::A(glyph.PixelAt(x, y)) > 0; };
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w + 2) * (h + 2) * 4, 0);
  for (int y = 0; y < h + 2; ++y)
    for (int x = 0; x < w + 2; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(x - 1 + dx, y - 1 + dy);
      if (!near) continue;
      auto* p = rgba.data() + (static_cast<std::size_t>(y) * (w + 2) + x) * 4;
      p[0] = kRim[0], p[1] = kRim[1], p[2] = kRim[2], p[3] = 255;
    }
  return platform::Image::FromRGBA(w + 2, h + 2, rgba);
}

int to8Bits(long v) { return static_cast<int>(std::clamp<long>(v, 0, 255)); }

// Translated by (x, y) screen pixels after `o`'s scale.
platform::DrawOptions at(platform::DrawOptions o, double x, double y) {
  o.geo.Translate(x, y);
  return o;
}

double dayPx(double v) { return layout::Pixelf(v).ToFloat64(); }

}  // namespace

util::Result<Night> NewNight(const std::string& lang) {
  Night d;
  d.font_ = util::fontutil::LoadFont();
  TRY_ASSIGN(auto windows, modaldrawer::NewWindows());
  d.windows_ = std::move(windows);

  // The skip button: "images/ui/skip_icon_<look>.png".
  const std::string name = "skip";
  for (auto [img, look] : {std::pair{&d.skipButton_.normal, "normal"},
                           {&d.skipButton_.highlighted, "highlighted"},
                           {&d.skipButton_.invalid, "invalid"}}) {
    TRY_ASSIGN_WRAP(auto loaded, util::LoadImage("images/ui/" + name + "_icon_" + look + ".png"),
                    "failed to load {} icon ({})", name, look);
    *img = std::move(loaded);
  }

  struct Anim {
    util::Animation* out;
    const char* dir;
    int speed;
    bool loop;
  };
  for (const Anim& a : {Anim{&d.deathBG_, "images/night/death/bg", 4, true},
                        Anim{&d.deathMask_, "images/night/death/mask", 4, false},
                        Anim{&d.resetButtonEffect_, "images/effects/candidate/gray", 3, true}}) {
    TRY_ASSIGN(auto loaded, util::NewAnimation(a.dir, a.speed, a.loop));
    *a.out = std::move(loaded);
  }
  const std::string discarded = util::LocalizedPicture("images/ui/discarded.png", lang);
  for (auto [img, path] : {std::pair{&d.discarded_, discarded.c_str()},
                           {&d.deathQuote_, "images/night/death/quote.png"}}) {
    TRY_ASSIGN(auto loaded, util::LoadImage(path));
    *img = std::move(loaded);
  }
  for (auto [fx, path] : {std::pair{&d.yorieVoice_, "fx/yorie_voice.ogg"},
                          {&d.hoverFX_, "fx/ui_hover.ogg"},
                          {&d.submitFX_, "fx/ui_submit.ogg"}}) {
    TRY_ASSIGN(auto loaded, util::LoadFXFromOGG(path));
    *fx = std::move(loaded);
  }
  d.introNavs_ = night::IntroNavs();
  return d;
}

// ---- Update ----------------------------------------------------------------------

util::Status Night::Update(const state::Night& s, const frame::Frame& f) {
  state_ = s;
  input_ = f.Input;
  if (state_.IsIntro) {
    // The card's title, expanded again only when the night or the text changes.
    const auto& format = util::GetLocalizedText("menu", "progress_format");
    if (titleID_ != state_.ID || titleFormat_ != format) {
      auto text = util::ExpandText(format, {{"date", std::to_string(state_.ID)},
                                            {"scene", util::GetLocalizedText("menu", "scene_night")}});
      if (!text) util::Panic(text.error().Text());
      title_ = std::move(*text);
      titleID_ = state_.ID;
      titleFormat_ = format;
    }
  }
  TRY(updateBackground());
  updateWhisper();
  auto replies = updateReplies();
  if (state_.Death.Status == DeathStatus::GameOver) updateGameOver();
  // The menu drawer follows the menu, open or not; the exit question's
  // drawer is built when it opens and dropped when it closes.
  TRY(windows_.Update(state_.Menu, state_.ExitConfirm, f));
  return replies;
}

util::Status Night::updateBackground() {
  const auto& cake = state_.Scripter.Cake;
  if (actualCake_ != cake) {
    // The close view first slides out of sight (see CakeOffset).
    bool delayed = actualCake_ == kDeskUp && cake == kDeskDown;
    if (!delayed || (state_.CakeTick.name == cake && state_.CakeTick.t >= 30)) actualCake_ = cake;
  }
  if (actualCake_.empty()) return {};  // no cake command has run yet
  auto it = cakeMap_.find(actualCake_);
  if (it == cakeMap_.end()) {
    TRY_ASSIGN(auto loaded, cake::Load(actualCake_));
    it = cakeMap_.emplace(actualCake_, std::move(loaded)).first;
  }

  // The script's actions, her expression, and the death's; assigned in
  // place so that a steady night allocates nothing.
  const auto& acts = state_.Scripter.Actions;
  std::size_t n = 0;
  auto put = [&](std::string_view a, std::string_view suffix = {}) {
    if (n == actions_.size()) actions_.emplace_back();
    auto& slot = actions_[n++];
    slot.assign(a);
    slot.append(suffix);
  };
  for (const auto& a : acts) put(a);
  const auto* line = state_.CurrentLine();
  static const std::string kNone;
  put("exp_", line ? script::Expression(*line) : kNone);
  if (state_.IsTalking()) actions_[n - 1].append("-vocal");
  if (state_.Death.Status == DeathStatus::Shifting) {
    put("exp_angry");
    if (state_.Death.Tick.IsOnce(48)) put("gameover");
  } else if (state_.Death.Status == DeathStatus::Dying || state_.Death.Status == DeathStatus::GameOver) {
    // The iris closes on her as she put the player away: eyes shut, hand up.
    put("gameover");
  }
  actions_.resize(n);
  return it->second.Update(actions_, state_.Speed());
}

void Night::updateWhisper() {
  const auto& w = state_.Whisper;
  if (w.ShownMsg != lastShownMsg_) {
    // A longer text that begins with the shown one only lays out the new
    // letters.
    std::size_t from = 0;
    if (!lastShownMsg_.empty() && w.ShownMsg.starts_with(lastShownMsg_))
      from = lastShownMsg_.size();
    else
      glyphs_.clear();
    for (std::size_t i = from; i < w.ShownMsg.size(); ++i) {
      char32_t c = w.ShownMsg[i];
      if (c == U'\n') continue;
      utf8_.clear();
      appendUTF8(utf8_, c);
      scratch_.clear();
      font_.AppendGlyphs(scratch_, utf8_);
      Letter l;
      if (!scratch_.empty()) {
        l.image = scratch_.front().image;
        l.left = scratch_.front().x;
        l.top = scratch_.front().y;
        auto rim = outlines_.find(c);
        if (rim == outlines_.end()) rim = outlines_.emplace(c, outlineOf(l.image)).first;
        l.outline = rim->second;
      }
      l.advance = font_.Advance(c);
      l.shownAt = w.TotalTick.t;
      glyphs_.push_back(std::move(l));
    }
    lastShownMsg_ = w.ShownMsg;
    if (!lastShownMsg_.empty()) yorieVoice_.Play();  // one blip per reveal step
  }
}

util::Status Night::updateReplies() {
  auto follow = [](util::TickState& tick, const std::string& name, const util::FX& fx) {
    if (tick.name != name) tick.Change(name);
    tick.Advance(1);
    if (!tick.name.empty() && tick.IsOnce(1)) fx.Play();
  };
  // Once she is dying the replies are gone: the places where they drifted
  // (one overlaps the retry button) make no sound.
  static const resource::CandidateID kNone;
  const bool gone = state_.IsDying();
  follow(hoverTick_, gone ? kNone : state_.GetHoveredCandidate(input_), hoverFX_);
  follow(answerTick_, gone ? kNone : state_.Answer.ID, submitFX_);

  const std::size_t n = state_.Scripter.Candidates.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i < candidateEffects_.size()) {
      candidateEffects_[i].Update(1);
      continue;
    }
    if (!blobLoaded_) {
      TRY_ASSIGN(auto loaded, util::NewAnimation("images/effects/candidate/black", 3, true));
      blob_ = std::move(loaded);
      blobLoaded_ = true;
    }
    util::Animation blob = blob_;
    blob.RandomNext(5);
    candidateEffects_.push_back(std::move(blob));
  }
  return {};
}

void Night::updateGameOver() {
  deathBG_.Update(1);
  deathMask_.Update(1);
  resetButtonEffect_.Update(1);
  if (scoldReason_ != state_.Death.Reason) {
    scoldReason_ = state_.Death.Reason;
    scoldQuote_ = resource::GetScold(std::string(scripter::Name(*scoldReason_))).Quote;
  }
}

// ---- Draw ------------------------------------------------------------------------

void Night::Draw(platform::Screen& screen) const {
  drawBackground(screen);
  if (state_.IsIntro) drawIntro(screen);
  if (state_.Death.Status == DeathStatus::Dying) return;
  if (state_.Death.Status == DeathStatus::GameOver) {
    drawGameOver(screen);
    return;
  }
  drawWhisper(screen);
  drawReplies(screen);
  windows_.MenuDrawer().Draw(screen);
  if (util::IsDebugPrint()) drawDebug(screen);
  if (!state_.IsIntro) drawSkipButton(screen);
  if (state_.ExitConfirm && windows_.ConfirmDrawer()) windows_.ConfirmDrawer()->Draw(screen);
}

double Night::CakeOffset() const {
  const double m = night::Pixel(-60).ToFloat64();
  const int t = state_.CakeTick.t;
  const auto& cake = state_.Scripter.Cake;
  if (cake == kDeskUp) {
    double p = t < 60 ? std::sin(t * std::numbers::pi / 2 / 60) : 1;
    return (1 - p) * m;
  }
  if (cake == kDeskDown && actualCake_ == kDeskUp) {
    double p = t < 30 ? std::cos(t * std::numbers::pi / 2 / 30) : 0;
    return (1 - p) * m;
  }
  return 0;
}

void Night::drawBackground(platform::Screen& screen) const {
  if (auto it = cakeMap_.find(actualCake_); it != cakeMap_.end())
    it->second.Draw(screen, at(night::Option(), 0, CakeOffset()));

  const int W = layout::ScreenWidth(), H = layout::ScreenHeight();
  const auto& death = state_.Death;
  const int t = death.Tick.t;
  // Red light over the picture (premultiplied: red above alpha brightens).
  if (death.Status == DeathStatus::Dying && t > 49) {
    int u = t - 50;
    int a = u <= 4 ? 63 * u : static_cast<int>(255 - (u - 4) * 2.0833333333333335);
    screen.FillRect(0, 0, W, H, platform::Color::RGBA8(240, 0, 0, to8Bits(a)));
  } else if (death.Status == DeathStatus::GameOver && t < kCutToBlackAt) {
    int a = 200 - 10 * std::min(t, 5);
    screen.FillRect(0, 0, W, H, platform::Color::RGBA8(240, 0, 0, a));
  }

  if (state_.IsSkipping) {
    for (int i = 0; i < 5; ++i) {
      double y = night::Pixel(fxRandom_.Int(240)).ToFloat64();
      double h = night::Pixel(fxRandom_.Int(3)).ToFloat64();
      int v = fxRandom_.Int(255);
      screen.FillRect(0, y, W, h, platform::Color::RGBA8(v, v, v, v));
    }
  }
}

void Night::drawWhisper(platform::Screen& screen) const {
  const auto* line = state_.CurrentLine();
  if (!line || script::Message(*line).empty()) return;
  const auto& w = state_.Whisper;
  const int F = util::fontutil::Scale(kReplyTextSize);
  const int p15 = night::Pixelf(1.5).ToInt();
  const int p160 = night::Pixel(160).ToInt();
  // A letter drops into its place, easing out, within the landing time the
  // state waits before the line counts as shown. The first row falls from
  // above the screen; a later row only from just under the row above
  // (whose odd letters sit 1.5 units lower), so it never crosses it.
  const int underRowAbove = night::Pixel(16).ToInt() - 12 * F - p15;
  auto dropOf = [&](int row, int age) {
    constexpr int L = state::Night::kLetterLandTicks;
    if (age >= L) return 0;
    const double left = static_cast<double>(L - std::max(age, 0)) / L;
    return static_cast<int>((row == 0 ? p160 / 2 : underRowAbove) * left * left * left);
  };
  const bool out = w.Status == WhisperStatus::FloatingOut;
  const int total = w.TotalTick.t;
  const double left = night::Pixel(10).ToFloat64();

  int row = 0;
  double penX = 0;
  std::size_t i = 0;  // the glyph: code points so far less line breaks
  for (char32_t c : w.ShownMsg) {
    if (c == U'\n') {
      ++row;
      penX = 0;
      continue;
    }
    if (i >= glyphs_.size()) break;
    const Letter& g = glyphs_[i];
    const int gi = static_cast<int>(i);
    ++i;

    int offset = (gi % 2) * p15 - dropOf(row, total - g.shownAt);
    platform::Color color = platform::Color::White();
    if (out) {
      constexpr int L = state::Night::kLetterFloatOutTicks;
      int d = total - state_.WhisperFloatedOutAt - gi;
      if (d >= 0 && d < L)
        offset += p160 / (L - d) - p160 / L;
      else if (d >= L)
        offset -= p160;
      if (d > 28) {
        int f = to8Bits(255 - (255L * d - 2550) / 39);
        color = platform::Color::RGBA8(f, f, f, f);
      }
    }
    if (g.image.Valid()) {
      platform::DrawOptions o;
      o.geo.Scale(F, F).Translate(left + penX + g.left * F,
                                  night::Pixel(25 + 16 * row).ToFloat64() + g.top * F + offset);
      o.color = color;
      placed_.push_back({&g, o});
    }
    penX += g.advance * F;
  }
  // Every rim before any letter, so that no rim covers a neighbour's stroke.
  // A rim stays opaque while its letter fades on the way out at the bottom
  // edge, so that the fading stroke still reads on it.
  for (const auto& [g, o] : placed_) {
    platform::DrawOptions rim = o;
    rim.geo.Translate(-F, -F);
    rim.color = platform::Color::White();
    screen.DrawImage(g->outline, rim);
  }
  for (const auto& [g, o] : placed_) screen.DrawImage(g->image, o);
  placed_.clear();
}

void Night::drawReplies(platform::Screen& screen) const {
  // Where the replies are drawn is where they are hit (state::Night).
  const auto drop = state_.ReplyDrop();
  if (!drop) return;
  const auto& candidates = state_.Scripter.Candidates;
  const std::size_t n = std::min(state_.RepliesShown(), candidateEffects_.size());
  const double s = layout::Scale();
  const double rate = state_.WhisperProgress();
  const double rise = *drop;

  for (std::size_t i = 0; i < n; ++i) {
    const auto& id = candidates[i].ID;
    const auto& pos = state_.CandidatePositions[i];
    const bool hovered = !hoverTick_.name.empty() && hoverTick_.name == id;
    double x = pos.Cx, y = pos.Cy + rise;
    if (state_.Answer.ID.empty() && hovered) {
      int r = fxRandom_.Int(60), q = fxRandom_.Int(200);
      if (r < 9) x += r / 6 - 4;
      if (q < 18) y += q / 6 - 4;
    }
    candidateEffects_[i].Draw(screen, at(layout::Option(), (x - 60) * s, (y - 30) * s));

    platform::Color color;
    if (!state_.Answer.ID.empty() && id == state_.Answer.ID) {
      // The chosen reply blinks: 9 updates on, 6 off.
      if (answerTick_.t % 15 <= 5) continue;
      color = platform::Color::White();
    } else if (rate == 1 && hovered) {
      color = platform::Color::White();
    } else {
      int v = to8Bits(static_cast<long>(std::ceil(200 * rate)));
      color = platform::Color::RGBA8(v, v, v, 255);
    }
    DrawTextCentered(screen, font_, resource::GetCandidate(id).Name, kReplyTextSize, x * s, y * s, color);
  }
  // The ring follows the reply the keys point at as it drifts.
  if (state_.FocusedReply >= 0 && static_cast<std::size_t>(state_.FocusedReply) < n) {
    const auto& pos = state_.CandidatePositions[static_cast<std::size_t>(state_.FocusedReply)];
    const int cx = static_cast<int>(std::lround(pos.Cx)), cy = static_cast<int>(std::lround(pos.Cy + rise));
    constexpr int hw = layout::night::kCandidateHalfWidth, hh = layout::night::kCandidateHalfHeight;
    util::DrawFocusRing(screen, layout::Box{cx - hw, cy - hh, cx + hw, cy + hh});
  }
}

void Night::drawIntro(platform::Screen& screen) const {
  const int W = layout::ScreenWidth(), H = layout::ScreenHeight();
  const bool fading = state_.IsIntroFading();
  const double p = fading ? std::sin(state_.IntroTick.t * std::numbers::pi / 2 / state::Night::kIntroFadeTicks) : 0;
  const int dy = static_cast<int>(std::floor(p * layout::Pixel(120).ToFloat64()));
  const int h = layout::Pixel(120).ToInt() - dy;
  if (h > 0) {
    screen.FillRect(0, 0, W, h, platform::Color::Black());
    screen.FillRect(0, H - h, W, h, platform::Color::Black());
  }
  DrawTextCentered(screen, font_, title_, 1, W / 2.0, layout::Pixel(60).ToFloat64() - dy);

  const auto& in = input_;
  const bool menuClosed = !state_.Menu.IsOpen();
  for (const auto& [name, box] : introNavs_) {
    bool lit = menuClosed && box.Contains(in.cursorX, in.cursorY);
    auto color = lit ? platform::Color::RGBA8(255, 255, 255, 0) : platform::Color::RGBA8(200, 200, 200, 0);
    DrawTextCentered(screen, font_, util::GetLocalizedText("day", name), 1, dayPx((box.Left + box.Right) / 2.0),
                     dayPx((box.Top + box.Bottom) / 2.0) + dy, color);
    if (menuClosed && name == state_.FocusedNav) util::DrawFocusRing(screen, box);
  }
  // From eight seconds in: one second on, one off.
  const int t = state_.Tick.t;
  if (t > 239 && (t / 30) % 2 == 0 && !fading)
    DrawTextCentered(screen, font_, util::GetLocalizedText("night", "click_to_start"), 1,
                     dayPx(night::kIntroPromptX), dayPx(night::kIntroPromptY), platform::Color::RGBA8(255, 255, 255, 0));
}

void Night::drawSkipButton(platform::Screen& screen) const {
  const bool lit = state_.IsSkipButtonHovered(input_) || state_.IsSkipping;
  platform::DrawOptions o;
  const double s = 2 * layout::Scale();  // one image pixel, two units
  o.geo.Scale(s, s).Translate(dayPx(night::kSkipButton.Left), dayPx(night::kSkipButton.Top));
  screen.DrawImage(lit ? skipButton_.highlighted : skipButton_.normal, o);
}

void Night::drawGameOver(platform::Screen& screen) const {
  const int t = state_.Death.Tick.t;
  if (t >= 1 && t < 46) deathMask_.Draw(screen, night::Option());
  if (t >= 46) {
    deathBG_.Draw(screen, night::Option());
    screen.DrawImage(deathQuote_,
                     at(night::Option(), night::Pixel(45).ToFloat64(), night::Pixel(60).ToFloat64()));
    screen.DrawImage(discarded_, at(layout::Option(), dayPx(338), dayPx(120)));
    const int W = layout::ScreenWidth(), H = layout::ScreenHeight();
    DrawTextCentered(screen, font_, scoldQuote_, 2, W / 2.0, H / 2.0);
    resetButtonEffect_.Draw(screen, at(layout::Option(), dayPx(405), dayPx(380)));
    auto color = state_.IsResetHovered(input_) ? platform::Color::White() : platform::Color::RGBA8(200, 200, 200, 255);
    DrawTextCentered(screen, font_, util::GetLocalizedText("gameover", "retry"), 2, dayPx(480), dayPx(405), color);
    if (util::IsDebugPrint()) {
      screen.DebugPrint(std::string(state::Name(state_.Death.Status)), 0, 30);
      screen.DebugPrint(std::to_string(t), 0, 60);
    }
  }
  // The cut to black, clearing over 45 updates.
  util::DrawFadeIn(screen, state_.Death.Tick.Sub(kCutToBlackAt), kCutToBlackTicks);
}

void Night::drawDebug(platform::Screen& screen) const {
  std::string candidates;
  for (const auto& c : state_.Scripter.Candidates)
    candidates += fmt::format("{}{}({})", candidates.empty() ? "" : " ", c.ID, c.IsAllowed ? "allowed" : "not allowed");
  std::string scolds;
  for (const auto& [reason, status] : state_.Scolds)
    scolds += fmt::format("{}{}:{}", scolds.empty() ? "" : " ", reason, status);
  const auto& sc = state_.Scripter;
  screen.DebugPrint("candidates: " + candidates, 0, 30);
  screen.DebugPrint("scolds: " + scolds, 0, 60);
  screen.DebugPrint(fmt::format("id:{}", sc.CurrentID()), 0, 90);
  screen.DebugPrint(fmt::format("miscid:{}", sc.CurrentMiscID()), 0, 120);
  screen.DebugPrint(fmt::format("cake s:{} a:{} ({})", sc.Cake, actualCake_, state_.CakeTick.t), 0, 150);
}

}  // namespace game::drawer
