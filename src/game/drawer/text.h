#pragma once
// Placing a UI text on the screen: size class, screen position, colour and
// alignment, the few things every front-end drawer varies.
#include <string_view>

#include "game/util/fontutil/fontutil.h"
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

}  // namespace game::drawer
