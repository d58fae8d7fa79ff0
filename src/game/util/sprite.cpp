/*
 * Loads one expression of a character from its image folder and animates it once per update.
 * loadFrameCounts reads how the folder's PNG list splits, newEye cuts that list, in the order the
 * glob returns it, into a one-shot, an open loop and a blink loop, and NewSprite adds the optional
 * "-insane" eyes, the character's "full" animation and an optional mouth. Sprite::Update advances
 * every animation and picks the images that Draw layers. FlashX and BlinkOffsetX read the counters
 * that Update advanced.
 */
#include "game/util/sprite.h"

#include <fmt/format.h>

#include "game/script/command.h"
#include "game/script/csv.h"
#include "game/layout/screen/screen.h"
#include "lib/fs.h"

namespace util {
namespace {

// A blink plays during the first blink.FrameCount() ticks of each period.
constexpr int kBlinkPeriod = 150;  // ticks between blink windows: five seconds

}  // namespace

Result<counts> loadFrameCounts(std::string_view dir) {
  std::string path = fmt::format("{}/counts.csv", dir);
  auto reader = game::script::OpenCSV(path, false);
  if (!reader) return std::unexpected(reader.error());
  auto rec = reader->Read();
  if (!rec) return std::unexpected(rec.error());
  // Only the first record is read. An empty file gives no record and counts as zero fields, so it
  // fails the check below.
  std::size_t fields = *rec ? (**rec).size() : 0;
  if (fields < 3) return Failf("{}: expected 3 frame counts, found {}", path, fields);
  int v[3];
  for (int i = 0; i < 3; ++i) {
    auto n = game::script::ParseInt((**rec)[i]);
    if (!n) return std::unexpected(n.error());
    v[i] = *n;
  }
  return counts{v[0], v[1], v[2]};
}

Result<std::optional<eye>> newEye(std::string_view dir, const counts& c) {
  if (!lib::IsDir(dir)) return std::optional<eye>();
  auto files = lib::Glob(fmt::format("{}/*.png", dir));
  if (!files) return std::unexpected(files.error());
  // The blink loop takes every file after the one-shot and the open loop and
  // needs at least one.
  int total = static_cast<int>(files->size());
  // For example, 12 files with oneshot 2 and open 4 give the blink loop files 6 to 11, while open
  // 10 would leave it none and fails.
  if (c.oneshot < 0 || c.open < 0 || c.oneshot + c.open >= total)
    return Failf("frame counts {},{} leave no blink frame among the {} frames of {}", c.oneshot, c.open, total,
                 dir);
  // Copies the half-open range [from, to) of the glob list.
  auto part = [&](int from, int to) {
    return std::vector<std::string>(files->begin() + from, files->begin() + to);
  };
  eye e;
  // A zero one-shot count leaves e.oneshot empty, so update goes straight to the loops.
  if (c.oneshot != 0) {
    auto a = LoadAnimationWithNames(part(0, c.oneshot), 3, false);
    if (!a) return std::unexpected(a.error());
    e.oneshot = std::move(*a);
  }
  auto open = LoadAnimationWithNames(part(c.oneshot, c.oneshot + c.open), 3, true);
  if (!open) return std::unexpected(open.error());
  e.open = std::move(*open);
  auto blink = LoadAnimationWithNames(part(c.oneshot + c.open, total), 3, true);
  if (!blink) return std::unexpected(blink.error());
  e.blink = std::move(*blink);
  // Set here so a Draw before the first update already shows a frame.
  e.Current = e.oneshot ? e.oneshot->Current().Image : e.open.Current().Image;
  return std::optional<eye>(std::move(e));
}

void eye::update() {
  tick.Advance(1);
  if (oneshot && !oneshot->Over()) {
    oneshot->Update(1);
    Current = oneshot->Current().Image;
    return;
  }
  // The tick also counts during the one-shot. With 6 blink frames, counts 1 to 5 and 150 to 155
  // show the blink. The animation not shown is not advanced, so it resumes where it paused.
  if (tick.Elapsed() % kBlinkPeriod < blink.FrameCount()) {
    blink.Update(1);
    Current = blink.Current().Image;
  } else {
    open.Update(1);
    Current = open.Current().Image;
  }
}

Result<Sprite> NewSprite(std::string_view character, std::string_view expression) {
  std::string dir = fmt::format("images/characters/{}/{}", character, expression);
  auto c = loadFrameCounts(dir);
  if (!c) return std::unexpected(c.error());
  auto healthy = newEye(dir, *c);
  if (!healthy) return std::unexpected(healthy.error());
  // newEye gives an empty optional when the folder is missing. Only the healthy eyes are required;
  // a missing "-insane" folder just leaves unhealthy empty.
  if (!*healthy) return Failf("directory or file not found: {}", dir);
  // The insane eyes reuse the healthy folder's counts.
  auto unhealthy = newEye(dir + "-insane", *c);
  if (!unhealthy) return std::unexpected(unhealthy.error());
  auto full = NewAnimation(fmt::format("images/characters/{}/full", character), 3, true);
  if (!full) return std::unexpected(full.error());

  Sprite s;
  s.healthy = std::move(**healthy);
  s.unhealthy = std::move(*unhealthy);
  s.full = std::move(*full);
  auto mouthFiles = lib::Glob(fmt::format("images/characters/{}/{}-mouth/*.png", character, expression));
  // A failed or empty glob means no mouth, not an error.
  if (mouthFiles && !mouthFiles->empty()) {
    auto mouth = LoadAnimationWithNames(*mouthFiles, 3, true);
    if (!mouth) return std::unexpected(mouth.error());
    s.mouth = std::move(*mouth);
    s.CurrentMouth = s.mouth->Current().Image;
  }
  s.Current = s.healthy.Current;
  return s;
}

// talkTick is advanced, renamed (which resets it to 0) and advanced again. On the update where
// talking flips its count is therefore 1, and after that it grows by 2 per update.
void Sprite::Update(bool talking, SpriteStatus status) {
  isTalking = talking;
  tick.Advance(1);

  talkTick.Advance(1);
  const char* wanted = talking ? "vocal" : "shut";
  if (talkTick.name != wanted) talkTick.Change(wanted);
  talkTick.Advance(1);

  if (mouth) {
    // The mouth runs on for a moment after the line ends (talk tick 1 to 9).
    if (talkTick.name == "vocal" || talkTick.Elapsed() < 10)
      mouth->Update(1);
    else
      mouth->Init();
    CurrentMouth = mouth->Current().Image;
  }

  // Every eye advances whatever the status, so switching status shows eyes already in step.
  healthy.update();
  full.Update(1);
  if (unhealthy) unhealthy->update();

  // Cleared on each update so the marks appear only while the status is kSpriteFull.
  CurrentFull.reset();
  switch (status) {
    case kSpriteFull:
      Current = healthy.Current;
      CurrentFull = full.Current().Image;
      break;
    case kSpriteUnhealthy:
      // Without "-insane" eyes, the unhealthy status falls back to the healthy ones.
      Current = unhealthy ? unhealthy->Current : healthy.Current;
      break;
    default:
      Current = healthy.Current;
  }
}

void Sprite::Draw(platform::Screen& screen, const platform::DrawOptions& opts) const {
  screen.DrawImage(Current, opts);
  if (CurrentFull) screen.DrawImage(*CurrentFull, opts);
  if (CurrentMouth) screen.DrawImage(*CurrentMouth, opts);
}

// After Update the count is odd, so elapsed 1 to 23 (twelve updates of talking) map to steps 0 to
// 3. For example, 7, 9 and 11 give step 1 and offset -4.
std::pair<bool, int> Sprite::FlashX() const {
  if (talkTick.Elapsed() == 0 || talkTick.name != "vocal") return {false, 0};
  static constexpr int kSteps[] = {0, -4, 4, 0};
  int step = talkTick.Elapsed() / 6;
  if (step >= 4) return {false, 0};
  return {true, kSteps[step]};
}

double Sprite::BlinkOffsetX() const {
  int p = tick.Elapsed() % kBlinkPeriod;
  // The jolt applies only inside the first healthy.open.FrameCount() ticks of each period, and
  // never while talking. Ticks 0 to 3 give 0, -10, 5 and 0 units, which are converted to screen
  // pixels by the day grid.
  if (p >= healthy.open.FrameCount() || talkTick.name == "vocal") return 0;
  static constexpr int kJolt[] = {0, -10, 5, 0};
  int v = p < 4 ? kJolt[p] : 0;
  return game::layout::kDayGrid.ToScreen(v);
}

}  // namespace util
