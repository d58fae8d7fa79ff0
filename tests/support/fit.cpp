/*
 * Measures where drawing code puts its images and how far that reaches past a box. InkBox runs a
 * draw callback on a RecordingScreen and unions the placed image rectangles, and TextInk feeds it
 * the game's DrawText. Overflow and DescribeOverflow both use beyond to turn the two boxes into
 * per-side distances. LoadShippedLanguage swaps in one language's catalogues and UI texts.
 */
#include "support/fit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/resource/resource.h"
#include "game/util/uitext.h"
#include "support/recording_screen.h"

namespace testsupport {

using game::layout::IntBox;

IntBox InkBox(const std::function<void(platform::Screen&)>& draw) {
  RecordingScreen screen;
  draw(screen);
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  for (const auto& call : screen.images) {
    const auto& g = call.opts.geo;
    // Maps two opposite corners of the source rectangle through the draw geometry; min/max keeps
    // the box ordered even when the geometry flips an axis.
    const double x0 = g.X(0), x1 = g.X(call.src.w), y0 = g.Y(0), y1 = g.Y(call.src.h);
    const double cl = std::min(x0, x1), cr = std::max(x0, x1), ct = std::min(y0, y1), cb = std::max(y0, y1);
    if (!any) {
      l = cl, t = ct, r = cr, b = cb;
      any = true;
    } else {
      l = std::min(l, cl), t = std::min(t, ct), r = std::max(r, cr), b = std::max(b, cb);
    }
  }
  if (!any) return {};
  // Rounds outward, so 10.2..20.7 becomes 10..21 and a partly covered pixel counts as ink.
  return {static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)), static_cast<int>(std::ceil(r)),
          static_cast<int>(std::ceil(b))};
}

IntBox TextInk(const platform::Face& face, std::string_view text, const game::drawer::TextPlacement& at) {
  return InkBox([&](platform::Screen& s) { game::drawer::DrawText(s, face, text, at); });
}

namespace {

struct Sides {
  int left, top, right, bottom;
};

Sides beyond(const IntBox& ink, const IntBox& box) {
  // An all-zero ink box is InkBox's empty result. Positive sides mean past the edge: box Right 100
  // with ink Right 112 gives right 12.
  if (ink == IntBox{}) return {0, 0, 0, 0};
  return {box.Left - ink.Left, box.Top - ink.Top, ink.Right - box.Right, ink.Bottom - box.Bottom};
}

}  // namespace

int Overflow(const IntBox& ink, const IntBox& box) {
  const Sides s = beyond(ink, box);
  return std::max({0, s.left, s.top, s.right, s.bottom});
}

std::string DescribeOverflow(const IntBox& ink, const IntBox& box) {
  const Sides s = beyond(ink, box);
  std::string out;
  auto add = [&](int px, const char* side) {
    if (px <= 0) return;
    if (!out.empty()) out += ", ";
    out += fmt::format("{} px past the {} edge", px, side);
  };
  add(s.left, "left");
  add(s.top, "top");
  add(s.right, "right");
  add(s.bottom, "bottom");
  return out.empty() ? "fits" : out;
}

::testing::AssertionResult LoadShippedLanguage(const std::string& lang) {
  // Reset runs before Load so no entry of the last language survives. The first failure returns
  // with the language as a prefix.
  game::resource::Reset();
  if (auto st = game::resource::Load(lang); !st) return ::testing::AssertionFailure() << lang << ": " << st.error().Text();
  util::ResetUIText();
  if (auto st = util::LoadUIText(lang); !st) return ::testing::AssertionFailure() << lang << ": " << st.error().Text();
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
