#pragma once
// A character in one expression: eyes (a one-shot intro, an open loop and a
// blink every five seconds), a talking mouth, the "full" marks and the
// unhealthy eyes. All frames of a character share one size and origin.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/util/animation.h"
#include "game/util/tick.h"

namespace util {

// counts.csv of an expression folder: how its PNG files split into the
// one-shot, the open loop and (all the rest) the blink loop.
struct counts {
  int oneshot = 0;
  int open = 0;
  int blink = 0;
};
Result<counts> loadFrameCounts(std::string_view dir);

struct eye {
  platform::Image Current;
  std::optional<Animation> oneshot;
  Animation open;
  Animation blink;
  TickCounter tick;

  void update();
};
// No folder: no eye and no error.
Result<std::optional<eye>> newEye(std::string_view dir, const counts& c);

using SpriteStatus = int;
constexpr SpriteStatus kSpriteHealthy = 0, kSpriteFull = 1, kSpriteUnhealthy = 2;

class Sprite {
 public:
  platform::Image Current;                    // eyes of this tick
  std::optional<platform::Image> CurrentFull;  // the "full" marks, drawn over Current
  std::optional<platform::Image> CurrentMouth;  // drawn over both

  void Update(bool isTalking, SpriteStatus status);
  // Current, then the full marks, then the mouth, all at the same options.
  void Draw(platform::Screen& screen, const platform::DrawOptions& opts) const;
  // Whether the speech line shows this tick and its offset in layout pixels.
  std::pair<bool, int> FlashX() const;
  // The sideways jolt at the blink, in screen pixels.
  double BlinkOffsetX() const;

  const TickState& TalkTick() const { return talkTick; }
  bool HasMouth() const { return mouth.has_value(); }
  bool HasUnhealthy() const { return unhealthy.has_value(); }

 private:
  friend Result<Sprite> NewSprite(std::string_view character, std::string_view expression);

  eye healthy;
  std::optional<eye> unhealthy;
  Animation full;
  std::optional<Animation> mouth;
  TickCounter tick;
  TickState talkTick;
  bool isTalking = false;
};

Result<Sprite> NewSprite(std::string_view character, std::string_view expression);

}  // namespace util
