#pragma once
// The black fade of every scene that fades: it lasts 30 updates unless told
// otherwise and has one rounding rule. The state owns the timer (a FadeTimer
// in phase In or Out) and advances it; the drawer draws from a copy.
#include "game/util/phase.h"
#include "game/util/tick.h"
#include "platform/graphics.h"

namespace util {

inline constexpr int kFadeTicks = 30;

// None until a scene fades; In clears the black, Out thickens it.
enum class FadePhase { None, In, Out };
using FadeTimer = PhaseTimer<FadePhase>;

// Alpha of the black s updates into a fade of `duration` updates: the real
// value truncated, 255 - 255 s / duration for black that clears (in) and
// 255 s / duration for black that thickens (out); both are 127 halfway
// through a 30-update fade.
int FadeInAlpha(int s, int duration = kFadeTicks);
int FadeOutAlpha(int s, int duration = kFadeTicks);

// Black over the whole screen of the current resolution while t is inside
// [0, duration): clearing (in) or thickening (out). Nothing before or after.
void DrawFadeIn(platform::Screen& screen, const TickCounter& t, int duration = kFadeTicks);
void DrawFadeOut(platform::Screen& screen, const TickCounter& t, int duration = kFadeTicks);
// A scene's fade by its timer's phase: In clears, Out thickens, None draws
// nothing.
void DrawFade(platform::Screen& screen, const FadeTimer& fade, int duration = kFadeTicks);

// The fade-out before a scene leaves; call it on every update once the scene
// knows where to go. The first call turns `fade` to Out (count 0); later calls
// are true once it has counted `duration` updates. The owner advances `fade`.
bool FadeOutDone(FadeTimer& fade, int duration = kFadeTicks);

}  // namespace util
