// The characters in front of the room (sprites, speech-line flashes,
// slides), the cut-ins and the heroine's open view.
#include <variant>

#include "game/drawer/day/day.h"
#include "game/drawer/day/internal.h"
#include "game/layout/day/layout.h"
#include "game/layout/screen/screen.h"

namespace game::drawer {

namespace {
// A slide reaches its full distance after 5 ticks.
constexpr int kSlideTicks = 5;
// The slide distance is the screen width plus these pixels, so the sprite ends fully off screen.
constexpr int kSlideMargin = 200;  // screen pixels beyond the edge
constexpr int kCutInTicksPerFrame = 3;
// The open art's width in its own pixels; drawOpen scales it to fill the screen width.
constexpr double kOpenArtWidth = 320;
}  // namespace

bool Day::isCharacterTalking(const std::string& name) const {
  // Once the line is fully shown, no character counts as talking, even the speaker.
  if (state_->Dialogue.IsLineFullyShown) return false;
  const auto* line = state_->Scripter.Current();
  const auto* say = line ? std::get_if<script::Say>(line) : nullptr;
  return say && say->SpeakerID == name;
}

util::Status Day::updateCharacters() {
  slideTick_.Advance(1);
  // The slide timer is renamed when its name no longer matches the slide's ScriptID by
  // dayinternal::SameNumber.
  if (!dayinternal::SameNumber(slideTick_.name, state_->Stage.Slide.ScriptID))
    dayinternal::Rename(slideTick_, state_->Stage.Slide.ScriptID);

  const auto& shown = state_->Stage.Show.Characters;
  // Kept the same length as the shown list, so drawCharacters can index both in parallel.
  shown_.resize(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto& c = shown[i];
    auto line = lineMap_.find(c.Character);
    if (line == lineMap_.end()) {
      // Line images are cached per character and sprites per character and expression; a failed
      // load ends the update with the error.
      TRY_ASSIGN_WRAP(auto img, util::LoadImage("images/characters/" + c.Character + "/line.png"),
                      "failed to load line image");
      line = lineMap_.emplace(c.Character, std::move(img)).first;
    }
    auto key = std::pair(c.Character, c.Expression);
    auto sprite = spriteMap_.find(key);
    if (sprite == spriteMap_.end()) {
      TRY_ASSIGN(auto made, util::NewSprite(c.Character, c.Expression));
      sprite = spriteMap_.emplace(std::move(key), std::move(made)).first;
    }
    // The first survivor with the character's ID decides the status: negative health beats full
    // appeal, and a character who is not a survivor stays healthy.
    util::SpriteStatus status = util::kSpriteHealthy;
    for (const auto& sv : state_->Cast.Survivors) {
      if (sv.ID != c.Character) continue;
      if (sv.Health < 0) {
        status = util::kSpriteUnhealthy;
      } else if (savedata::IsFullAppeal(sv.Appeal)) {
        status = util::kSpriteFull;
      }
      break;
    }
    sprite->second.Update(isCharacterTalking(c.Character), status);
    // Points at the cached sprite and line image, for drawCharacters to use.
    shown_[i] = {&sprite->second, &line->second};
  }
  return {};
}

double Day::SlideOffsetX(const std::string& character) const {
  const auto& slide = state_->Stage.Slide;
  // Only the slide's target moves; every other character, and every character when no slide is
  // set, gets 0.
  if (slide.Target.empty() || character != slide.Target) return 0;
  const int t = slideTick_.t;
  const double dist = layout::ScreenWidth() + kSlideMargin;
  // Integer steps: with a screen width of 1920, dist is 2120, t = 2 gives 2120 * 2 / 5 = 848, and
  // t >= 5 gives 2120.
  const double off = t < kSlideTicks ? static_cast<double>(static_cast<int>(dist) * t / kSlideTicks) : dist;
  const bool left = slide.Direction == "left";
  // "out" moves from 0 to the full distance, and any other Way moves from the full distance back
  // to 0; "left" takes the negative side.
  if (slide.Way == "out") return left ? -off : off;
  return left ? -dist + off : dist - off;
}

void Day::drawCharacters(platform::Screen& screen) const {
  // During a cut-in no characters are drawn.
  if (!state_->Stage.CutIn.empty()) return;
  const double s = layout::Scale();
  const auto& shown = state_->Stage.Show.Characters;
  const int n = static_cast<int>(shown.size());
  // Bounded by both sizes, since shown_ was filled by the last update and the state may have
  // changed since then.
  for (int i = 0; i < n && i < static_cast<int>(shown_.size()); ++i) {
    const auto& [sprite, line] = shown_[static_cast<std::size_t>(i)];
    auto op = layout::Option();
    op.geo.Translate(layout::CharacterLeftX(n, i) * s, 40 * s);
    // The blink and slide offsets are added unscaled, after the scaled slot position.
    op.geo.Translate(sprite->BlinkOffsetX() + SlideOffsetX(shown[static_cast<std::size_t>(i)].Character), 0);
    sprite->Draw(screen, op);
    if (!state_->Scripter.IsFlashing) continue;
    auto [visible, dx] = sprite->FlashX();
    if (!visible) continue;
    // The line flash is shifted again from the sprite's position, by the sprite's flash offset
    // times the scale.
    op.geo.Translate(dx * s, 0);
    screen.DrawImage(*line, op);
  }
}

util::Status Day::updateCutIn() {
  if (state_->Stage.CutIn.empty()) {
    cutin_.reset();
  } else {
    // Reloads when the cut-in name changes, or when an earlier load failed and left cutin_ empty.
    if (state_->Stage.CutIn != lastCutin_ || !cutin_) {
      cutin_.reset();
      lastCutin_ = state_->Stage.CutIn;
      TRY_ASSIGN(auto anim, util::NewAnimation("images/cutins/" + state_->Stage.CutIn, kCutInTicksPerFrame, true));
      cutin_ = std::move(anim);
    }
    cutin_->Update(1);
  }
  if (lastCutin_ != state_->Stage.CutIn) lastCutin_ = state_->Stage.CutIn;
  return {};
}

void Day::drawCutIn(platform::Screen& screen) const {
  if (!cutin_) return;
  using layout::Pixel;
  const double s = layout::Scale();
  platform::DrawOptions op;
  // Centres a 260-pixel square horizontally, and vertically within a band Pixel(370) + Pixel(56)
  // high, using integer arithmetic.
  op.geo.Scale(s, s).Translate((layout::ScreenWidth() - Pixel(260).ToInt()) / 2,
                               (Pixel(370).ToInt() + Pixel(56).ToInt() - Pixel(260).ToInt()) / 2);
  cutin_->Draw(screen, op);
}

util::Status Day::updateOpen() {
  yorieSlideEffect_.Update();
  return updateYorie(isCharacterTalking("yorie"));
}

util::Status Day::updateYorie(bool isTalking) {
  // Four slots always: an unused one repeats "default", which selects
  // nothing new, so the strings keep their storage from update to update.
  auto& a = openActions_;
  a.resize(4);
  a[0].assign("default");
  // Example: expression "smile" while talking gives "exp-smile-vocal", and while not talking
  // "exp-smile-shut".
  a[1].assign("exp-").append(state_->Stage.OpenExpression).append(isTalking ? "-vocal" : "-shut");
  if (state_->Stage.OpenPose == "pinch") {
    // A pinch pose names its target: PinchTarget "hand" gives "pose-pinch-hand".
    a[2].assign("pose-pinch-").append(state_->Stage.PinchTarget);
  } else if (!state_->Stage.OpenPose.empty()) {
    a[2].assign("pose-").append(state_->Stage.OpenPose);
  } else {
    a[2].assign("default");
  }
  if (!state_->Stage.InterruptTick.name.empty()) {
    a[3].assign("int-").append(state_->Stage.InterruptTick.name);
  } else {
    a[3].assign("default");
  }
  // Later slots override earlier ones in the cake, so an interrupt's variants win over pose and
  // expression on the same layer.
  return openCake_.Update(a, 1);
}

void Day::drawOpen(platform::Screen& screen) const {
  // The black pose and a playing black frame draw nothing of the heroine.
  if (state_->Stage.OpenPose == "black" || state_->Stage.IsBlackFramePlaying) return;
  // Example: a screen width of 1920 gives k = 6.
  const double k = layout::ScreenWidth() / kOpenArtWidth;
  platform::DrawOptions op;
  op.geo.Scale(k, k);
  // The slide effect is applied after the scale.
  yorieSlideEffect_.Apply(op);
  openCake_.Draw(screen, op);
}

const util::Sprite* Day::SpriteOf(const std::string& character, const std::string& expression) const {
  // Null for a character and expression that no update has loaded yet.
  auto it = spriteMap_.find(std::pair(character, expression));
  return it == spriteMap_.end() ? nullptr : &it->second;
}

}  // namespace game::drawer
