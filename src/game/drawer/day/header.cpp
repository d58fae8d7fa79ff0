/*
 * Draws the day screen's header bar and keeps the per-survivor state it needs between updates.
 * Update takes the cursor and language, loads a face the first time a survivor is shown, drives
 * each face's blink from the state's timers, and steps the displayed appeal and health towards the
 * state's values. Draw only reads what Update left: the date text, the face images and the stepped
 * copies in survivors_. A "shift" interrupt sets hideHeader_, and nothing here clears it again.
 */
#include "game/drawer/day/header.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include <fmt/format.h>

#include "game/layout/screen/screen.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/tick.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::drawer::day {

namespace {

namespace fu = util::fontutil;
using layout::Pixel;

const platform::Color kGrey = platform::Color::RGBA8(200, 200, 200, 0);
const platform::Color kBright = platform::Color::RGBA8(255, 255, 255, 0);
const platform::Color kAlarm = platform::Color::RGBA8(255, 20, 30, 0);

// Each face frame stays on screen for 8 ticks of its animation.
constexpr int kFaceTicksPerFrame = 8;
// The first two files are the resting frames and the rest are the blink, so three files leave the
// blink at least one frame.
constexpr int kMinFaceFrames = 3;

bool isKnown(const HeaderView& state, const std::string& id) { return state.Cast.IsKnown(id); }

bool isShown(const HeaderView& state, const savedata::Survivor& s) { return s.IsPresent && isKnown(state, s.ID); }

// Size class 0, vertically centred on y.
void drawLabel(platform::Screen& screen, std::string_view text, const platform::Face& font, double x, double y,
               platform::Color color) {
  auto o = fu::Option(0);
  o.secondaryAlign = platform::Align::Center;
  o.color = color;
  o.geo.Translate(x, y);
  platform::DrawText(screen, text, font, o);
}

// An int needs at most 11 characters, so the 16-byte buffer always fits; r.ptr marks the end of
// the digits.
void drawNumber(platform::Screen& screen, int v, const platform::Face& font, double x, double y,
                platform::Color color) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  drawLabel(screen, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), font, x, y, color);
}

// Moves one unit per call. For example, shown 10 and target 13 gives 11, 12, then 13.
int stepTowards(int shown, int target) {
  if (shown < target) return shown + 1;
  if (shown > target) return shown - 1;
  return shown;
}

}  // namespace

// Faces are built once, with the language current at first load; a later language change does not
// reload them.
util::Result<Face> NewFace(const std::string& id, const std::string& lang) {
  // The icons hold the survivor's name.
  const std::string dir = util::LocalizedPicture(fmt::format("images/faces/{}", id), lang);
  auto files = util::ListFrames(dir);
  if (!files || files->empty()) return util::Failf("directory or file not found: {}/*.png", dir);
  if (files->size() < kMinFaceFrames)
    return util::Failf("face {} has {} frames, at least {} are needed", dir, files->size(), kMinFaceFrames);
  Face f;
  std::vector<std::string> normal(files->begin(), files->begin() + 2);
  std::vector<std::string> blink(files->begin() + 2, files->end());
  TRY_ASSIGN_WRAP(auto n, util::LoadAnimationWithNames(normal, kFaceTicksPerFrame, true),
                  "failed to load face(normal)");
  TRY_ASSIGN_WRAP(auto b, util::LoadAnimationWithNames(blink, kFaceTicksPerFrame, false),
                  "failed to load face(blink)");
  f.normal = std::move(n);
  f.blink = std::move(b);
  // Starts on the first resting frame, so the icon has an image before any blink timer runs.
  f.current = f.normal.Frames().front().Image;
  return f;
}

util::Result<Header> NewHeader() {
  Header h;
  h.font_ = fu::LoadFont();
  TRY_ASSIGN(h.header_, util::LoadImage("images/room/header.png"));
  h.navs_ = layout::HeaderNavs();
  return h;
}

const savedata::Survivor* Header::Displayed(const std::string& id) const {
  auto it = survivors_.find(id);
  return it == survivors_.end() ? nullptr : &it->second;
}

const Face* Header::FaceOf(const std::string& id) const {
  auto it = faceMap_.find(id);
  return it == faceMap_.end() ? nullptr : &it->second;
}

// Centres n blocks, each 120 units wide, on the screen and adds a 6-unit margin. At scale 1 with n
// = 4, block 0 starts at 6 + W/2 - 240, and block 3 starts 360 further right.
int Header::BlockLeftX(int i, int n) {
  const int p120 = Pixel(120).ToInt();
  return static_cast<int>(6 * layout::Scale()) + i * p120 + layout::ScreenWidth() / 2 - (p120 * n) / 2;
}

util::Status Header::Update(const HeaderView& state, int tick, const frame::Frame& f) {
  // Take comes first so that this update's draws read the current cursor and language.
  Take(f);
  if (state.Stage.InterruptTick.name == "shift") hideHeader_ = true;
  for (const auto& s : state.Cast.Survivors) {
    if (!isShown(state, s)) continue;
    // The face is loaded only once the survivor is both present and known; a load failure ends the
    // update before stepping or the date.
    if (!faceMap_.contains(s.ID)) {
      TRY_ASSIGN(auto face, NewFace(s.ID, lang_));
      faceMap_.emplace(s.ID, std::move(face));
    }
    blinkFace(state, s.ID);
  }
  updateSurvivorParameters(state, tick);
  // The date is reformatted only when the day changes; date_ is empty only before the first
  // update.
  if (date_.empty() || dateOf_ != state.Date) {
    dateOf_ = state.Date;
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(state.Date)};
    date_ = fmt::format("{:04}.{:02}.{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                        static_cast<unsigned>(ymd.day()));
  }
  return {};
}

// The state restarts a survivor's face timer when it becomes known and when
// an item acts on it: the face lights up, then animates, then rests.
void Header::blinkFace(const HeaderView& state, const std::string& id) {
  auto timer = state.Cast.BlinkTickMap.find(id);
  if (timer == state.Cast.BlinkTickMap.end()) return;
  // Phase None means the face has no timer running, so the current image stays as it is.
  if (timer->second.phase == state::FaceBlink::None) return;
  auto& face = faceMap_.at(id);
  const int t = timer->second.t;
  // Ticks 1–16 play the blink, 18–65 play the resting frames, and 67 rewinds both. At 17 and 66
  // the last image holds for one tick.
  if (t >= 1 && t <= 16) {
    face.blink.Update(1);
    face.current = face.blink.Current().Image;
  } else if (t >= 18 && t <= 65) {
    face.normal.Update(1);
    face.current = face.normal.Current().Image;
  } else if (t == 67) {
    face.blink.Init();
    face.normal.Init();
    face.current = face.normal.Current().Image;
  }
}

void Header::updateSurvivorParameters(const HeaderView& state, int tick) {
  // Counts the shown survivors whose displayed copy differs from the state, or that have no copy
  // and are not a default survivor.
  int passes = 0;
  for (const auto& s : state.Cast.Survivors) {
    if (!isShown(state, s)) continue;
    auto it = survivors_.find(s.ID);
    if (it == survivors_.end() ? !(s == savedata::Survivor{}) : !(it->second == s)) ++passes;
  }
  if (passes == 0) return;
  bool due = false;
  // Stepping runs only on the updates the tick counter marks as due, which header.h gives as every
  // fourth.
  util::TickCounter{tick, 1, 0}.Every(1, 4, [&](int) { due = true; });
  if (!due) return;
  // Runs one pass per differing survivor, so the numbers move faster when more survivors change.
  // With two changed, appeal shown as 10 with target 20 reaches 12 on one due update.
  for (int pass = 0; pass < passes; ++pass) {
    // This loop is not filtered by isShown, so the first due pass also adds copies of survivors
    // that are absent or unknown.
    for (const auto& s : state.Cast.Survivors) {
      auto it = survivors_.find(s.ID);
      if (it == survivors_.end()) {
        survivors_.emplace(s.ID, s);
        continue;
      }
      auto& shown = it->second;
      // Presence follows the state at once: only the numbers count.
      shown.IsPresent = s.IsPresent;
      shown.Appeal = stepTowards(shown.Appeal, s.Appeal);
      shown.Health = stepTowards(shown.Health, s.Health);
    }
  }
}

void Header::Draw(platform::Screen& screen, const HeaderView& state) const {
  if (hideHeader_) return;
  const double s = layout::Scale();
  screen.DrawImage(header_, layout::Option());
  const auto white = platform::Color::White();
  drawLabel(screen, util::GetLocalizedText("chapter", state.Chapter), font_, 22 * s, 18 * s, white);
  drawLabel(screen, date_, font_, 22 * s, 42 * s, white);

  // The state's GetHoveredHeaderNav(), over the boxes kept here.
  std::string_view hovered;
  // While the history window is open, no nav is highlighted. Otherwise the last box containing the
  // cursor wins.
  if (!state.Dialogue.IsHistoryOpen) {
    for (const auto& [nav, box] : navs_)
      if (box.Contains(cursorX_, cursorY_)) hovered = nav;
  }
  for (const auto& [nav, box] : navs_)
    drawLabel(screen, util::GetLocalizedText("day", nav), font_, box.Left * s, box.Cy() * s,
              nav == hovered ? kBright : kGrey);

  const int n = static_cast<int>(
      std::count_if(state.Cast.Survivors.begin(), state.Cast.Survivors.end(), [&](const auto& v) { return isShown(state, v); }));
  const int p88 = Pixel(88).ToInt();
  int i = 0;
  for (const auto& sv : state.Cast.Survivors) {
    if (!isShown(state, sv)) continue;
    // Blocks are numbered among the shown survivors only, matching the n counted above.
    const int x = BlockLeftX(i++, n);
    if (const auto* shown = Displayed(sv.ID)) {
      drawNumber(screen, shown->Appeal, font_, x + p88, 18 * s,
                 savedata::IsFullAppeal(shown->Appeal) ? kAlarm : kGrey);
      // Appeal turns red when it is full, and health turns red when it is below zero.
      drawNumber(screen, shown->Health, font_, x + p88, 42 * s, shown->Health < 0 ? kAlarm : kGrey);
    }
    if (const auto* face = FaceOf(sv.ID)) {
      auto o = layout::Option();
      o.geo.Translate(x, 6 * s);
      screen.DrawImage(face->current, o);
    }
  }
}

}  // namespace game::drawer::day
