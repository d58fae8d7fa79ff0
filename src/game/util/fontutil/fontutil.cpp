#include "game/util/fontutil/fontutil.h"

#include <algorithm>

#include "base/utf8.h"
#include "game/layout/screen/screen.h"
#include "game/settings/settings.h"
#include "base/errors.h"

namespace util::fontutil {

namespace {

// Column of the scale table: 0 for 1280x720, 2 for 2560x1440, 1 for anything else.
int resolutionColumn() {
  auto r = game::layout::CurrentResolution();
  if (r == game::layout::k1280x720) return 0;
  if (r == game::layout::k2560x1440) return 2;
  return 1;
}

void checkLayout(Layout l) {
  if (l < 0 || l > 2) util::Panic("invalid font layout");
}

int baseLineHeight(Layout l) {
  checkLayout(l);
  return l == 2 ? 18 : 20;
}

}  // namespace

int Scale(Layout l) {
  static constexpr int kScales[3][3] = {{1, 2, 2}, {2, 3, 4}, {3, 4, 6}};
  checkLayout(l);
  return kScales[l][resolutionColumn()];
}

int LineHeight(Layout l) { return baseLineHeight(l) * Scale(l); }

int Size(Layout l) { return 12 * Scale(l); }

int MultilineHeight(Layout l, std::string_view str) {
  return LineHeight(l) * (static_cast<int>(std::count(str.begin(), str.end(), '\n')) + 1);
}

platform::TextOptions Option(Layout l) {
  platform::TextOptions o;
  int s = Scale(l);
  o.geo.Scale(s, s);
  o.lineSpacing = baseLineHeight(l);
  return o;
}

platform::Face LoadFont() {
  // One font covers all four languages, in a variant per way of setting
  // type: Japanese and Chinese draw "…" and dashes full-width, Traditional
  // Chinese also centres its full-width marks in the cell.
  const auto& lang = game::settings::Current.Lang;
  const auto& face = lang == "zh-tw"                    ? platform::EmbeddedFace("fonts/b12-zh-tw.pcf")
                     : lang == "ja" || lang == "zh-cn" ? platform::EmbeddedFace("fonts/b12-cjk.pcf")
                                                        : platform::EmbeddedFace();
  if (!face) util::Panic("failed to load font: " + face.error().Text());
  return *face;
}

std::string MulticolorText::FullMessage() const {
  std::string s;
  for (const auto& c : Colortexts) s += c.Text;
  return s;
}

void MulticolorText::CreateGlyphs() {
  glyphs.clear();
  colortextPositions.clear();
  std::string msg = FullMessage();
  Font.AppendGlyphs(glyphs, msg);
  messageWidth = Font.Measure(msg).first;
  int n = 0;
  for (const auto& c : Colortexts) {
    for (std::size_t i = 0; i < c.Text.size();) {
      util::DecodeUTF8(c.Text, i);
      ++n;
    }
    colortextPositions.push_back(n);
  }
}

void MulticolorText::Draw(platform::Screen& screen, double x, double y, bool alignPrimaryCenter,
                          bool alignSecondaryCenter) const {
  if (alignPrimaryCenter || alignSecondaryCenter) {
    // Centring measures with the medium size class whatever Scales is.
    int m = Scale(1);
    if (alignPrimaryCenter) x -= m * messageWidth / 2;
    if (alignSecondaryCenter) y -= m * static_cast<double>(Font.Ascent() + Font.Descent()) / 2;
  }
  double s = Scale(Scales);
  std::size_t k = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // One step at most per glyph: an empty first piece is passed over at glyph 0.
    if (k + 1 < colortextPositions.size() && static_cast<int>(i) >= colortextPositions[k]) ++k;
    const auto& g = glyphs[i];
    if (!g.image.Valid() || k >= Colortexts.size()) continue;
    platform::DrawOptions o;
    o.geo.Scale(s, s);
    o.geo.Translate(x + s * g.x, y + s * g.y);
    o.color = Colortexts[k].Color;
    screen.DrawImage(g.image, o);
  }
}

}  // namespace util::fontutil
