#include "game/util/fade.h"

#include "game/layout/screen/screen.h"

namespace util {
namespace {

void fill(platform::Screen& screen, int alpha) {
  screen.FillRect(0, 0, game::layout::ScreenWidth(), game::layout::ScreenHeight(),
                  platform::Color::RGBA8(0, 0, 0, alpha));
}

}  // namespace

// 255 - 255 s / d is 255 (d - s) / d: one integer division truncates it
// without the early truncation of 255 s / d (which would give 128 at 15/30).
int FadeInAlpha(int s, int duration) { return 255 * (duration - s) / duration; }
int FadeOutAlpha(int s, int duration) { return 255 * s / duration; }

void DrawFadeIn(platform::Screen& screen, const TickCounter& t, int duration) {
  t.Span(0, duration, [&](TickCounter s) { fill(screen, FadeInAlpha(s.t, duration)); });
}

void DrawFadeOut(platform::Screen& screen, const TickCounter& t, int duration) {
  t.Span(0, duration, [&](TickCounter s) { fill(screen, FadeOutAlpha(s.t, duration)); });
}

void DrawFade(platform::Screen& screen, const FadeTimer& fade, int duration) {
  if (fade.phase == FadePhase::In) DrawFadeIn(screen, fade, duration);
  if (fade.phase == FadePhase::Out) DrawFadeOut(screen, fade, duration);
}

bool FadeOutDone(FadeTimer& fade, int duration) {
  if (fade.phase != FadePhase::Out) {
    fade.Change(FadePhase::Out);
    return false;
  }
  return fade.t >= duration;
}

}  // namespace util
