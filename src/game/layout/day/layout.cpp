/*
 * Fixed day-screen boxes on the 960-unit grid, plus the left edge of each character.
 */
#include "game/layout/day/layout.h"

namespace game::layout {

std::map<HeaderNav, Box> HeaderNavs() {
  return {{"save", {840, 8, 899, 28}},
          {"load", {900, 8, 950, 28}},
          {"settings", {840, 32, 899, 52}},
          {"quit", {900, 32, 950, 52}}};
}

std::vector<FooterIcon> FooterIcons() { return {{"skip", {921, 470, 942, 491}}, {"backlog", {921, 501, 942, 522}}}; }

Pixel CharacterLeftX(int n, int i) {
  if (n == 1) return 280;
  if (n == 2) return i == 0 ? 120 : 440;
  // Any count other than 1 or 2 puts every character at 0.
  return 0;
}

}  // namespace game::layout
