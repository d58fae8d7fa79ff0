#pragma once
// Text sizes, wrapping and multicolour lines. All text is the 12 px bitmap
// font magnified by a whole number chosen per size class and resolution.
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/text.h"

namespace util::fontutil {

// Size class of a text: 0 small, 1 medium, 2 large.
using Layout = int;

// Magnification of the native glyphs at the current resolution.
int Scale(Layout l);
// Distance between lines in screen pixels.
int LineHeight(Layout l);
// Nominal glyph height in screen pixels (12 x Scale).
int Size(Layout l);
// LineHeight times the number of lines of str.
int MultilineHeight(Layout l, std::string_view str);
// Draw options scaled for l, lines LineHeight(l) apart on screen; callers
// translate them to the screen position (and may set colour and alignment).
platform::TextOptions Option(Layout l);

// The face for the current language: "ja" and "zh-cn" share a variant with
// full-width "…" and dashes, "zh-tw" has one whose full-width marks also sit
// centred; English takes the base face.
platform::Face LoadFont();

// Display columns: 2 for East Asian Wide/Fullwidth, 0 for combining,
// zero-width and control characters, 1 otherwise (ambiguous included).
int DisplayWidth(char32_t cp);
int StringWidth(std::string_view s);
// The columns a text takes in lang's face: Japanese and Chinese faces draw
// "…" and the dashes full-width.
int StringWidth(std::string_view s, std::string_view lang);

// Inserts line breaks so rows fit `width` columns: word wrap for English,
// width breaking with line-start punctuation rules for "ja" and "zh*".
std::string WrapText(std::string_view text, int width, std::string_view lang);

struct Colortext {
  std::string Text;
  platform::Color Color;
};

// One line of text whose pieces have different colours.
struct MulticolorText {
  std::vector<Colortext> Colortexts;
  platform::Face Font;
  Layout Scales = 1;

  // Lays out FullMessage() once; call after setting the pieces, before Draw.
  void CreateGlyphs();
  std::string FullMessage() const;
  // At (x, y) in screen pixels, optionally centred on that point.
  void Draw(platform::Screen& screen, double x, double y, bool alignPrimaryCenter, bool alignSecondaryCenter) const;

  const std::vector<platform::Glyph>& Glyphs() const { return glyphs; }
  const std::vector<int>& ColortextPositions() const { return colortextPositions; }

 private:
  std::vector<platform::Glyph> glyphs;
  std::vector<int> colortextPositions;  // code points up to and including each piece
  double messageWidth = 0;              // native advance of FullMessage()
};

}  // namespace util::fontutil
