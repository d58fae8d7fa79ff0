#include "game/layout/screen/screen.h"

#include <cmath>
#include <string>

#include "game/settings/settings.h"

namespace game::layout {

Resolution ParseResolution(std::string_view text) { return ResolutionOf(constant::ScreenSizeOf(text)); }

// Every conversion asks for the resolution; the text is parsed again only
// when the settings have changed it (the menu, full screen, a test).
Resolution CurrentResolution() {
  static std::string seen;
  static Resolution parsed = ParseResolution(seen);
  const auto& text = settings::Current.Resolution;
  if (text != seen) {
    seen = text;
    parsed = ParseResolution(text);
  }
  return parsed;
}

int ScreenWidth() { return CurrentResolution().Width; }
int ScreenHeight() { return CurrentResolution().Height; }

double Grid::Scale() const { return ScreenWidth() / static_cast<double>(Units); }
double Grid::ToScreen(double v) const { return v * ScreenWidth() / static_cast<double>(Units); }
int Grid::Round(double v) const { return static_cast<int>(std::lround(ToScreen(v))); }

platform::DrawOptions Grid::Option() const {
  platform::DrawOptions o;
  o.geo.Scale(Scale(), Scale());
  return o;
}

double Scale() { return kDayGrid.Scale(); }
platform::DrawOptions Option() { return kDayGrid.Option(); }

bool Box::Contains(int x, int y) const {
  return Left.ToInt() <= x && x <= Right.ToInt() && Top.ToInt() <= y && y <= Bottom.ToInt();
}

}  // namespace game::layout
