#pragma once
// Text drawing with the embedded 12 px bitmap font. Glyphs are rasterised at
// their native size into atlas pages the first time a code point is drawn and
// kept for the life of the face; drawing cached text allocates nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "platform/graphics.h"

namespace platform {

enum class Align { Start, Center, End };

// How a string is placed: `geo` maps native font pixels to the screen (an
// integer scale keeps glyphs crisp), lines are `lineSpacing` native pixels
// apart, the origin is the top-left of the text unless aligned otherwise
// (primary = horizontal per line, secondary = vertical for the whole block).
struct TextOptions {
  Transform geo;
  Color color;  // premultiplied colour scale of the white glyphs
  double lineSpacing = 0;
  Align primaryAlign = Align::Start;
  Align secondaryAlign = Align::Start;
};

// One code point laid out at native size: its image (invalid for a blank)
// and the image's top-left relative to the top-left of the text.
struct Glyph {
  Image image;
  double x = 0, y = 0;
};

struct FaceData;

// A handle to a loaded face; copies share the glyph cache.
class Face {
 public:
  Face() = default;
  // Opens an embedded PCF font (read in place; a gzip'd one is unpacked
  // first) at its one bitmap size.
  static util::Result<Face> LoadEmbedded(std::string_view path = "fonts/b12.pcf");

  bool Valid() const { return data_ != nullptr; }
  int Ascent() const;   // 10
  int Descent() const;  // 2
  int Advance(char32_t cp) const;  // 6 or 12
  // Width of the widest line and height of the block, in native pixels.
  std::pair<double, double> Measure(std::string_view text, double lineSpacing = 0) const;
  // Appends one glyph per code point (none for "\n"), aligned as `opts` says;
  // `opts.geo` and `opts.color` are not applied.
  void AppendGlyphs(std::vector<Glyph>& out, std::string_view text, const TextOptions& opts = {}) const;

  // Cache statistics, for benchmarks.
  std::size_t CachedGlyphs() const;
  std::size_t AtlasBytes() const;

  const std::shared_ptr<FaceData>& Data() const { return data_; }

 private:
  std::shared_ptr<FaceData> data_;
};

// The embedded face, opened once for the whole process (FreeType's tables
// for it take a few milliseconds to build).
const util::Result<Face>& EmbeddedFace();
// The embedded font at `path` (a variant of the face), opened once per path.
const util::Result<Face>& EmbeddedFace(std::string_view path);

void DrawText(Screen& screen, std::string_view text, const Face& face, const TextOptions& opts);
// Draws laid-out glyphs (from AppendGlyphs) with the options' transform and colour.
void DrawGlyphs(Screen& screen, const std::vector<Glyph>& glyphs, const TextOptions& opts);

// The framework's debug text printer: small white text at screen pixels.
void DrawDebugText(Screen& screen, const std::string& text, int x, int y);

}  // namespace platform
