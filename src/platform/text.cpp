#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "base/utf8.h"
#include "lib/fs.h"
#include "platform/sdl/renderer.h"

namespace platform {

namespace {

// Atlas pages are small: the whole game shows a few hundred distinct glyphs
// per language, and a page re-uploads whole when a glyph is added.
constexpr int kPageSize = 256;
constexpr int kPad = 1;  // keeps neighbours out of a magnified glyph on GPU samplers

struct CachedGlyph {
  Image image;  // invalid for blanks
  int left = 0, top = 0;  // image offset from the pen at the line top
  int advance = 0;
};

}  // namespace

struct FaceData {
  std::vector<std::uint8_t> file;  // a gzip'd font unpacked; FreeType reads it in place
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int ascent = 0, descent = 0;
  std::unordered_map<char32_t, CachedGlyph> glyphs;
  std::vector<Image> pages;
  int penX = kPageSize, penY = 0, rowHeight = 0;  // next free spot on the last page

  ~FaceData() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // A free kPad-bordered spot of w x h on an atlas page.
  std::pair<Image*, Rect> place(int w, int h) {
    if (penX + w + kPad > kPageSize) {
      penX = kPad;
      penY += rowHeight + kPad;
      rowHeight = 0;
    }
    if (pages.empty() || penY + h + kPad > kPageSize) {
      std::vector<std::uint8_t> blank(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
      pages.push_back(Image::FromRGBA(kPageSize, kPageSize, blank));
      penX = kPad;
      penY = kPad;
      rowHeight = 0;
    }
    Rect r{penX, penY, w, h};
    penX += w + kPad;
    rowHeight = std::max(rowHeight, h);
    return {&pages.back(), r};
  }

  const CachedGlyph& get(char32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    CachedGlyph g;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      g.advance = static_cast<int>(slot->advance.x >> 6);
      g.left = slot->bitmap_left;
      g.top = ascent - slot->bitmap_top;
      int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      bool any = false;
      for (int y = 0; y < h && !any; ++y)
        for (int x = 0; x < w && !any; ++x) any = coverage(bm, x, y) != 0;
      if (any && w <= kPageSize - 2 * kPad && h <= kPageSize - 2 * kPad) {
        auto [page, r] = place(w, h);
        SDL_Surface* s = page->Data()->surface;
        for (int y = 0; y < h; ++y) {
          auto* row = static_cast<std::uint8_t*>(s->pixels) + (r.y + y) * s->pitch + r.x * 4;
          for (int x = 0; x < w; ++x) {
            std::uint8_t a = coverage(bm, x, y);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = a;
          }
        }
        page->Data()->dirty = true;
        ++page->Data()->version;
        g.image = page->SubImage(r);
      }
    }
    return glyphs.emplace(cp, std::move(g)).first->second;
  }

  // Mono bitmaps are one bit per pixel, rows `pitch` bytes apart (padded).
  static std::uint8_t coverage(const FT_Bitmap& bm, int x, int y) {
    const std::uint8_t* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x];
    return 0;
  }
};

namespace {

// FreeType could read the gzip'd font itself, but it re-inflates from the
// start on every backward seek, which makes each new glyph cost ~0.1 ms.
util::Status gunzip(std::string_view in, std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return util::Fail("gzip: cannot initialise");
  // The trailer holds the unpacked size modulo 2^32: a good first guess.
  std::size_t guess = in.size() * 4;
  if (in.size() >= 4) {
    auto b = [&](std::size_t k) { return static_cast<std::size_t>(static_cast<std::uint8_t>(in[in.size() - 4 + k])); };
    guess = std::max<std::size_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24, 1);
  }
  out.resize(guess);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (z.total_out == out.size()) out.resize(out.size() * 2);
    z.next_out = out.data() + z.total_out;
    z.avail_out = static_cast<uInt>(out.size() - z.total_out);
    rc = inflate(&z, Z_NO_FLUSH);
  }
  out.resize(z.total_out);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return util::Failf("gzip: {}", z.msg ? z.msg : "truncated data");
  return {};
}

// The packed font is read once, from the program's own read-only mapping of
// its file: its pages need not stay in memory (they would be read from the
// file again if touched).
void forgetPages(std::string_view embedded) {
#ifdef __linux__
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto begin = (reinterpret_cast<std::uintptr_t>(embedded.data()) + page - 1) & ~(page - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(embedded.data()) + embedded.size()) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
  (void)embedded;
#endif
}

}  // namespace

util::Result<Face> Face::LoadEmbedded(std::string_view path) {
  TRY_ASSIGN(auto bytes, lib::ReadEmbedded(path));
  auto d = std::make_shared<FaceData>();
  auto font = reinterpret_cast<const FT_Byte*>(bytes.data());
  auto size = static_cast<FT_Long>(bytes.size());
  if (bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b') {
    TRY_WRAP(gunzip(bytes, d->file), "failed to open {}", path);
    forgetPages(bytes);
    font = d->file.data();
    size = static_cast<FT_Long>(d->file.size());
  }
  if (FT_Init_FreeType(&d->library) != 0) return util::Fail("freetype: cannot initialise");
  if (int e = FT_New_Memory_Face(d->library, font, size, 0, &d->face); e != 0)
    return util::Failf("freetype: cannot open {}: error {}", path, e);
  if (d->face->num_fixed_sizes > 0) FT_Select_Size(d->face, 0);
  d->ascent = static_cast<int>(d->face->size->metrics.ascender >> 6);
  d->descent = static_cast<int>(-(d->face->size->metrics.descender >> 6));
  Face f;
  f.data_ = std::move(d);
  return f;
}

int Face::Ascent() const { return data_ ? data_->ascent : 0; }
int Face::Descent() const { return data_ ? data_->descent : 0; }
int Face::Advance(char32_t cp) const { return data_ ? data_->get(cp).advance : 0; }
std::size_t Face::CachedGlyphs() const { return data_ ? data_->glyphs.size() : 0; }
std::size_t Face::AtlasBytes() const {
  return data_ ? data_->pages.size() * static_cast<std::size_t>(kPageSize) * kPageSize * 4 : 0;
}

namespace {

double lineWidth(FaceData& d, std::string_view line) {
  double w = 0;
  for (std::size_t i = 0; i < line.size();) w += d.get(util::DecodeUTF8(line, i)).advance;
  return w;
}

// Calls fn(glyph, x, y) for every code point but "\n", with the image's
// top-left in native pixels after alignment. Allocates nothing.
template <typename Fn>
void walk(FaceData& d, std::string_view text, const TextOptions& opts, Fn&& fn) {
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  double height = (lines - 1) * opts.lineSpacing + d.ascent + d.descent;
  double y = opts.secondaryAlign == Align::Center ? -height / 2 : opts.secondaryAlign == Align::End ? -height : 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    double x = 0;
    if (opts.primaryAlign != Align::Start) {
      double w = lineWidth(d, line);
      x = opts.primaryAlign == Align::Center ? -w / 2 : -w;
    }
    for (std::size_t i = 0; i < line.size();) {
      const CachedGlyph& g = d.get(util::DecodeUTF8(line, i));
      fn(g, x + g.left, y + g.top);
      x += g.advance;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
    y += opts.lineSpacing;
  }
}

void drawOne(Screen& screen, const Image& img, double x, double y, const TextOptions& opts) {
  DrawOptions o;
  o.geo.Translate(x, y);
  o.geo.Concat(opts.geo);
  o.color = opts.color;
  screen.DrawImage(img, o);
}

}  // namespace

std::pair<double, double> Face::Measure(std::string_view text, double lineSpacing) const {
  if (!data_) return {0, 0};
  double w = 0;
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    ++lines;
    std::size_t end = text.find('\n', start);
    w = std::max(w, lineWidth(*data_, text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {w, (lines - 1) * lineSpacing + data_->ascent + data_->descent};
}

void Face::AppendGlyphs(std::vector<Glyph>& out, std::string_view text, const TextOptions& opts) const {
  if (!data_) return;
  walk(*data_, text, opts, [&](const CachedGlyph& g, double x, double y) { out.push_back(Glyph{g.image, x, y}); });
}

void DrawText(Screen& screen, std::string_view text, const Face& face, const TextOptions& opts) {
  if (!face.Valid()) return;
  // Rasterise missing glyphs first, so a page texture is remade once, not per glyph.
  for (std::size_t i = 0; i < text.size();) face.Data()->get(util::DecodeUTF8(text, i));
  walk(*face.Data(), text, opts, [&](const CachedGlyph& g, double x, double y) {
    if (g.image.Valid()) drawOne(screen, g.image, x, y, opts);
  });
}

void DrawGlyphs(Screen& screen, const std::vector<Glyph>& glyphs, const TextOptions& opts) {
  for (const Glyph& g : glyphs)
    if (g.image.Valid()) drawOne(screen, g.image, g.x, g.y, opts);
}

const util::Result<Face>& EmbeddedFace() {
  static const util::Result<Face>& face = EmbeddedFace("fonts/b12.pcf");
  return face;
}

const util::Result<Face>& EmbeddedFace(std::string_view path) {
  // Map nodes stay put, so the references handed out stay valid.
  static std::mutex mu;
  static std::map<std::string, util::Result<Face>, std::less<>> faces;
  std::lock_guard lock(mu);
  auto it = faces.find(path);
  if (it == faces.end()) it = faces.emplace(std::string(path), Face::LoadEmbedded(path)).first;
  return it->second;
}

void DrawDebugText(Screen& screen, const std::string& text, int x, int y) {
  const auto& face = EmbeddedFace();
  if (!face) return;
  TextOptions o;
  o.geo.Translate(x, y);
  o.lineSpacing = face->Ascent() + face->Descent() + 2;
  DrawText(screen, text, *face, o);
}

}  // namespace platform
