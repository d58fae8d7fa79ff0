/*
 * Converts the night grid and positions the night's replies. NewCandidates gives each reply a
 * random start around a base fixed per cake. After that, Drift moves each one every update along a
 * heading that turns at random.
 */
#include "game/layout/night/night.h"

#include <cmath>
#include <numbers>

#include "game/util/random.h"

namespace game::layout::night {

double Scale() { return kNightGrid.Scale(); }
platform::DrawOptions Option() { return kNightGrid.Option(); }

void Candidate::Drift() {
  tick.Advance(1);
  // Each turn adds half of pi plus pi times a random value to the heading.
  tick.Every(1, 3, [this](int) { radian += std::numbers::pi * (0.5 + util::RandomFloat()); });
  // Each update moves the centre 0.3 units along the current heading.
  Cx += 0.3 * std::cos(radian);
  Cy += 0.3 * std::sin(radian);
}

std::vector<Candidate> NewCandidates(std::string_view cake) {
  struct Base {
    double x, y;
  };
  const Base* bases = nullptr;
  double spread = 0;
  static constexpr Base kUp[] = {{230, 350}, {350, 400}, {290, 470}};
  static constexpr Base kDown[] = {{230, 270}, {350, 330}, {290, 400}};
  if (cake == "desk-up") {
    bases = kUp;
    spread = 80;
  } else if (cake == "desk-down") {
    bases = kDown;
    spread = 75;
  } else {
    // Any other cake name gets no replies at all.
    return {};
  }
  std::vector<Candidate> out(3);
  for (int i = 0; i < 3; ++i) {
    double r1 = util::RandomFloat();
    double r2 = util::RandomFloat();
    // For "desk-up", reply 0 with r1 = 0.25 gets x = 230 + (0.25 - 0.5) * 80 = 210.
    out[i].Cx = bases[i].x + (r1 - 0.5) * spread;
    out[i].Cy = bases[i].y + (r2 - 0.5) * spread;
  }
  return out;
}

std::vector<std::pair<HeaderNav, Box>> IntroNavs() {
  return {{"save", {245, 460, 325, 500}},
          {"load", {375, 460, 455, 500}},
          {"settings", {505, 460, 585, 500}},
          {"quit", {635, 460, 715, 500}}};
}

}  // namespace game::layout::night
