/*
 * Draws the day scene. NewDay loads every asset in a fixed order and stops at the first failure.
 * Each Update points the drawer at the day state, hands the frame to header, footer and gift, and
 * advances timers, animations, characters, the open view and the cut-in. Draw then shows exactly
 * one of the date card, the shift interrupt, the open view or the full room. The drawer keeps only
 * a pointer to the state, so the state must outlive it and Update must run before Draw. While the
 * history window is open, only delayed sounds advance.
 */
#include "game/drawer/day/day.h"

#include <chrono>

#include "game/drawer/day/internal.h"
#include "game/drawer/text.h"
#include "game/layout/screen/screen.h"
#include "game/util/fade.h"
#include "game/util/focus.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::drawer {

namespace {

// The heroine drops in from 180 px above, rests, rises by 90 and holds: the
// 250 updates of the "open_sliding_in" interrupt.
const std::vector<util::SlideNode> kYorieSlide = {{0, -180, 120}, {0, 0, 10}, {0, 0, 90}, {0, -90, 30}};

using dayinternal::Assign;

// Fills the optional only on success; on failure it returns the error and leaves the optional as
// it was.
template <typename T>
util::Status emplace(std::optional<T>& to, util::Result<T>&& from) {
  TRY_ASSIGN(T value, std::move(from));
  to.emplace(std::move(value));
  return {};
}

util::Status loadImage(platform::Image& to, const char* path) { return Assign(to, util::LoadImage(path)); }

// "failed to load <what> display: <cause>"
util::Status wrapDisplay(util::Status st, const char* what) {
  // Returns the wrapped error on failure, or an empty status when the load worked.
  TRY_WRAP(std::move(st), "failed to load {} display", what);
  return {};
}

// English month names for the {month_name} value, used whatever the language.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

}  // namespace

util::Result<Day> NewDay(const state::Day& state) {
  Day d;
  // The drawer keeps only a pointer, so the state must outlive it.
  d.state_ = &state;
  d.font_ = util::fontutil::LoadFont();
  // The components stand where their first picture stands in the load order.
  TRY(emplace(d.header_, day::NewHeader()));
  TRY(loadImage(d.background_, "images/room/background.png"));
  TRY(emplace(d.footer_, day::NewFooter()));
  TRY(emplace(d.gift_, day::NewGift()));
  TRY(loadImage(d.normalBubble_, "images/room/bubbles/normal.png"));
  util::Animation intro;
  TRY(Assign(intro, util::NewAnimation("images/effects/preface", 2, true)));
  d.introBG_ = std::move(intro);
  TRY(wrapDisplay(loadImage(d.display_.normalError, "images/room/display/error_normal.png"), "normal error"));
  TRY(wrapDisplay(loadImage(d.display_.highlightError, "images/room/display/error_highlighted.png"),
                  "highlighted error"));
  TRY(wrapDisplay(Assign(d.display_.playing, util::NewAnimation("images/room/display/playing", 45, true)),
                  "playing"));
  TRY(Assign(d.windows_, modaldrawer::NewWindows()));
  // Copies the shift durations into the vector that NewFreeAnimation takes.
  std::vector<int> shift(state::InterruptShiftDurations.begin(), state::InterruptShiftDurations.end());
  TRY(Assign(d.shiftAnimation_, util::NewFreeAnimation("images/room/shift", shift, false)));
  d.yorieSlideEffect_ = util::NewSlideEffect(kYorieSlide);
  TRY(Assign(d.openCake_, cake::Load("open")));
  // The swallow sound is chosen by day ID: ID 3 loads fx/swallow/swallow_3.ogg.
  TRY(Assign(d.swallowFX_, util::LoadFXFromOGG("fx/swallow/swallow_" + std::to_string(state.ID) + ".ogg")));
  TRY(Assign(d.squeezeFX_, util::LoadFXFromOGG("fx/squeeze.ogg")));
  // Four slots, matching what updateYorie fills.
  d.openActions_.assign(4, "default");
  return d;
}

util::Status Day::Update(const state::Day& state, const DayInput& input, const frame::Frame& f) {
  // Re-pointed on every update, since Draw reads only through this pointer.
  state_ = &state;
  input_.HoveredSurvivor = input.HoveredSurvivor;
  input_.HoveredItem = input.HoveredItem;
  cursorX_ = f.Input.cursorX;
  cursorY_ = f.Input.cursorY;
  // Before the history check, so the components take every frame even while the backlog is open.
  header_->Take(f);
  footer_->Take(f);
  gift_->Take(f);

  // The squeeze and the gulp are heard even behind the history window.
  playDelayedSounds();
  // With history open, the tick and every animation stand still.
  if (state_->Dialogue.IsHistoryOpen) return {};

  tick_.Advance(1);
  if (state_->IsIntro) {
    if (introBG_) introBG_->Update(1);
    TRY(updateDate());
  } else {
    // The intro animation is freed once the intro ends and is never rebuilt.
    introBG_.reset();
  }

  TRY(header_->Update(*state_, tick_.Elapsed(), f));
  TRY(updateItems());
  TRY(updateFigures());
  TRY(updateCharacters());

  // Each update advances only one of the shift animation, the open view or the room timers.
  if (state_->Stage.InterruptTick.name == "shift") {
    shiftAnimation_.Update(1);
  } else if (state_->Stage.IsOpen) {
    TRY(updateOpen());
  } else {
    updateRoomTimers();
  }

  TRY(footer_->Update(*state_, f));
  TRY(gift_->Update(*state_, f));
  TRY(updateCutIn());
  // The menu window, then the quit confirmation (built with its ID the first
  // time, its buttons advanced on every update while it is open).
  return windows_.Update(state_->MenuWindow, state_->ExitConfirm, f);
}

void Day::playDelayedSounds() const {
  const auto& fx = state_->Stage.FXTick;
  // A sound plays only when FXTick.IsOnce(25) holds, chosen by the tick's name.
  if (!fx.IsOnce(25)) return;
  if (fx.name == "squeeze") squeezeFX_.Play();
  if (fx.name == "swallow") swallowFX_.Play();
}

util::Status Day::updateDate() {
  const std::string& format = util::GetLocalizedText("day", "date_format");
  // The date is formatted again only when the localized format changes, for example after a
  // language switch.
  if (format == dateTemplate_ && !dateText_.empty()) return {};
  using namespace std::chrono;
  // Date is a time point; flooring to days gives the calendar date.
  const year_month_day ymd{floor<days>(state_->Date)};
  const unsigned month = static_cast<unsigned>(ymd.month());
  util::TextValues values = {
      {"year", std::to_string(static_cast<int>(ymd.year()))},
      {"month", std::to_string(month)},
      {"day", std::to_string(static_cast<unsigned>(ymd.day()))},
      {"month_name", month >= 1 && month <= 12 ? kMonths[month - 1] : ""},
  };
  TRY_ASSIGN_WRAP(auto text, util::ExpandText(format, values), "failed to format the date");
  // The template is stored only after success, so a failed format is tried again next update.
  dateTemplate_ = format;
  dateText_ = std::move(text);
  return {};
}

void Day::Draw(platform::Screen& screen) const {
  if (state_->IsIntro) {
    drawDateCard(screen);
    return;
  }
  // The player may hide the header and the text to look at the room.
  const bool shown = !state_->Comforts.Hidden;
  // During a shift only the shift animation, the footer and the auto mark are drawn.
  if (state_->Stage.InterruptTick.name == "shift") {
    drawShift(screen);
    if (shown) footer_->Draw(screen, *state_);
    drawAutoMark(screen);
    return;
  }
  // The open view has no room, header, gift, interrupt, fade or windows; the backlog is drawn over
  // it.
  if (state_->Stage.IsOpen) {
    drawOpen(screen);
    if (shown) {
      footer_->Draw(screen, *state_);
      if (auto box = state_->FocusBox()) util::DrawFocusRing(screen, *box);
    }
    drawAutoMark(screen);
    if (state_->Dialogue.IsHistoryOpen) footer_->DrawBacklog(screen, *state_);
    return;
  }
  // Drawn from back to front: room, characters, cut-in, the text interface, auto mark, interrupt,
  // backlog, fade, and the windows on top.
  drawRoom(screen);
  drawCharacters(screen);
  drawCutIn(screen);
  if (shown) {
    header_->Draw(screen, *state_);
    footer_->Draw(screen, *state_);
    gift_->Draw(screen, *state_);
    if (auto box = state_->FocusBox()) util::DrawFocusRing(screen, *box);
  }
  drawAutoMark(screen);
  drawInterrupt(screen);
  if (state_->Dialogue.IsHistoryOpen) footer_->DrawBacklog(screen, *state_);
  util::DrawFade(screen, state_->FadeTick, state::Day::kFadeOutTicks);
  windows_.Draw(screen);
}

// Above the footer's skip icon.
void Day::drawAutoMark(platform::Screen& screen) const {
  if (state_->Comforts.AutoAdvance)
    DrawAutoMark(screen, font_, layout::Pixel(942).ToFloat64(), layout::Pixel(446).ToFloat64());
}

void Day::drawDateCard(platform::Screen& screen) const {
  const double s = layout::Scale();
  if (introBG_) {
    platform::DrawOptions op;
    op.geo.Scale(s, s);
    introBG_->Draw(screen, op);
  }
  const auto& card = state_->IntroTick;
  // The date text appears after tick 4 of the card and is hidden once the card starts fading.
  if (card.t > 4 && card.phase != state::DateCardPhase::Fading) {
    auto opts = util::fontutil::Option(1);
    opts.primaryAlign = platform::Align::Center;
    opts.secondaryAlign = platform::Align::Center;
    opts.geo.Translate(layout::ScreenWidth() / 2, layout::ScreenHeight() / 2);
    platform::DrawText(screen, dateText_, font_, opts);
  }
}

void Day::drawShift(platform::Screen& screen) const {
  const double s = layout::Scale();
  platform::DrawOptions op;
  // The upward shift grows with the square of the scale: scale 1.5 gives -35 * 2.25 = -78.75.
  op.geo.Scale(s, s).Translate(0, -35 * s * s);
  shiftAnimation_.Draw(screen, op);
}

void Day::drawInterrupt(platform::Screen& screen) const {
  const auto& it = state_->Stage.InterruptTick;
  // The fade goes out over ticks 0..59 and back in over ticks 60..119; after that it draws
  // nothing.
  if (it.name == "fade") {
    if (it.t < 60) {
      util::DrawFadeOut(screen, it, 60);
    } else if (it.t < 120) {
      util::DrawFadeIn(screen, it.Sub(60), 60);
    }
  } else if (it.name == "swallow") {
    // The swallow interrupt covers the whole screen in black.
    screen.FillRect(0, 0, layout::ScreenWidth(), layout::ScreenHeight(), platform::Color::Black());
  }
}

}  // namespace game::drawer
