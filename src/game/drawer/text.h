#pragma once
// Placing a UI text on the screen: size class, screen position, colour and
// alignment, the few things every front-end drawer varies.
#include <string_view>

#include "game/layout/screen/screen.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "platform/text.h"

namespace game::drawer {

struct TextPlacement {
  util::fontutil::Layout size = 0;
  double x = 0, y = 0;  // screen pixels
  platform::Color color = platform::Color::White();
  platform::Align horizontal = platform::Align::Start;
  platform::Align vertical = platform::Align::Start;
};

inline void DrawText(platform::Screen& screen, const platform::Face& face, std::string_view text,
                     const TextPlacement& p) {
  auto opts = util::fontutil::Option(p.size);
  opts.geo.Translate(p.x, p.y);
  opts.color = p.color;
  opts.primaryAlign = p.horizontal;
  opts.secondaryAlign = p.vertical;
  platform::DrawText(screen, text, face, opts);
}

// Centred on (x, y) both ways.
inline void DrawTextCentered(platform::Screen& screen, const platform::Face& face, std::string_view text,
                             util::fontutil::Layout size, double x, double y,
                             platform::Color color = platform::Color::White()) {
  DrawText(screen, face, text, {size, x, y, color, platform::Align::Center, platform::Align::Center});
}

// The mark shown while auto-advance is on: its word (day.auto) in gold on a
// dark plate whose top-right corner is at (right, top), screen pixels.
inline void DrawAutoMark(platform::Screen& screen, const platform::Face& face, double right, double top) {
  const std::string text = util::GetLocalizedText("day", "auto");
  const double pad = layout::Pixel(4).ToFloat64();
  const double w = face.Measure(text).first * util::fontutil::Scale(0) + 2 * pad;
  const double h = util::fontutil::LineHeight(0) + pad;
  screen.FillRect(right - w, top, w, h, platform::Color::RGBA8(10, 8, 14, 180));
  DrawText(screen, face, text,
           {0, right - pad, top + h / 2, platform::Color::RGBA8(240, 190, 90, 255), platform::Align::End,
            platform::Align::Center});
}

}  // namespace game::drawer
