#pragma once
// The night's hit areas and reply positions, in the day layout's 960 x 540
// logical units, and the night's own 320-unit grid: its pictures are 320 x 180
// pixel art, also used by the intro and the title screen.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/layout/day/layout.h"
#include "game/layout/screen/screen.h"
#include "game/util/tick.h"

namespace game::layout::night {

// Screen pixels per night unit: W / 320 (4, 6 or 8).
double Scale();
// Draw options scaled by Scale() both ways; callers add translations in
// screen pixels.
platform::DrawOptions Option();

// Lengths in night units: ToInt() is value * W / 320, the nearest screen
// pixel, halves away from zero.
using Pixel = GridPixel<kNightGrid>;
using Pixelf = GridPixelf<kNightGrid>;

// Where one reply drifts: its centre, its heading and its own clock.
struct Candidate {
  double Cx = 0, Cy = 0;
  double radian = 0;
  util::TickCounter tick;

  // One update of drift: a new heading, a quarter to three quarters of a
  // turn away, every third update from the first; then 0.3 units along it.
  void Drift();
};

// The drift positions of the replies for a cake, each centre spread by up
// to half the cake's spread either way (util::Random); none for a cake
// without replies (anything but "desk-up" and "desk-down").
std::vector<Candidate> NewCandidates(std::string_view cake);

// The menu buttons of the intro card, left to right.
std::vector<std::pair<HeaderNav, Box>> IntroNavs();
// Where the intro card's prompt is centred, in logical units: on the black
// of the top bar, under the title (the screen's middle is her face).
inline constexpr int kIntroPromptX = 480, kIntroPromptY = 96;

inline constexpr Box kSkipButton{922, 10, 950, 38};
inline constexpr Box kRetryButton{405, 380, 555, 430};

// Half the width and height of a reply's hit area around its centre.
inline constexpr int kCandidateHalfWidth = 60;
inline constexpr int kCandidateHalfHeight = 30;

// The widest reply label, in display columns, that stays inside its blob at
// every resolution whatever its letters (1280x720 and 2560x1440 are the
// tightest): seven half-width, or three full-width and one half-width.
inline constexpr int kReplyColumns = 7;

}  // namespace game::layout::night
