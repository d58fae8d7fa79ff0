// Makes a variant of a gzip'd PCF bitmap font for one language's way of
// setting type. Metrics of other glyphs and all other tables are copied as
// they are; a glyph is only ever rewritten inside its own bitmap.
//
//   yorie-fontvariant IN.pcf.gz OUT[.gz] [--realign] [--half-left] [--wide HEX,...] [--centre HEX,...]
//
// --realign  Full-width letters (kana, hanzi, kanji, hangul) keep their last
//            column blank as the space to the next letter, as most of the
//            face's letters do. A few hundred are drawn one column to the
//            right (a blank first column, ink in the last: they sit after a
//            gap and touch the next letter); their ink moves one column left.
//            A letter whose ink spans the whole cell loses its last column.
// --half-left
//            Half-width glyphs keep their blank column first (ink in columns
//            1 to 5), so a digit or Latin letter touches a full-width letter
//            that follows it ("8年", "M音"). Those whose ink reaches their last
//            column move one column left: their blank column follows them, as
//            a full-width letter's does. For the East Asian variants.
// --wide     Half-width marks drawn full-width, as Japanese and Chinese set
//            "…" and dashes: dots spread to twice their distance, a line that
//            fills its half cell fills the whole cell (so a run of dashes is
//            one line), centred vertically in the cell.
// --centre   Full-width marks moved to sit centred in their cell, as
//            Traditional Chinese sets "，" "。" "、" (the face draws them at the
//            lower left, for Japanese and Simplified Chinese). A mark whose ink
//            is already within one pixel of the cell's centre on an axis (a
//            one-pixel stroke cannot sit closer in an even cell) is left alone
//            on that axis.
//
// OUT is written unpacked unless its name ends in ".gz" (the game embeds it
// unpacked: FreeType reads it in place, nothing to inflate at start-up). The
// output is the same byte for byte on every run (no time stamp in a gzip
// header).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes gunzip(const Bytes& in) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("gzip: cannot initialise");
  Bytes out(in.size() * 4 + 1024);
  z.next_in = const_cast<Bytef*>(in.data());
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
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: truncated or damaged input");
  return out;
}

Bytes gzip(const Bytes& in) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip: cannot initialise");
  Bytes out(deflateBound(&z, in.size()) + 64);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: cannot compress");
  return out;
}

// PCF: a table of contents (little-endian), then tables whose own first word
// (little-endian) is their format; the format says the byte order of the rest.
constexpr std::uint32_t kAccelerators = 1u << 1, kMetrics = 1u << 2, kBitmaps = 1u << 3, kInkMetrics = 1u << 4,
                        kEncodings = 1u << 5, kScalableWidths = 1u << 6, kBdfAccelerators = 1u << 8;
constexpr std::uint32_t kCompressedMetrics = 0x100;

struct Reader {
  const Bytes& b;
  std::size_t at;
  bool bigEndian = false;

  void need(std::size_t n) const {
    if (at + n > b.size()) throw std::runtime_error("font file is truncated");
  }
  std::uint32_t u32le() {
    need(4);
    std::uint32_t v = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    at += 4;
    return v;
  }
  std::uint32_t u32() {
    if (!bigEndian) return u32le();
    need(4);
    std::uint32_t v = static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    at += 4;
    return v;
  }
  int i16() {
    need(2);
    int v = bigEndian ? (b[at] << 8 | b[at + 1]) : (b[at] | b[at + 1] << 8);
    at += 2;
    return v >= 0x8000 ? v - 0x10000 : v;
  }
  int u8() {
    need(1);
    return b[at++];
  }
};

struct Metric {
  int lsb, rsb, advance, ascent, descent;
};

struct Font {
  Bytes& b;
  std::map<std::uint32_t, std::size_t> tables;  // type -> offset
  std::vector<Metric> metrics;
  std::map<char32_t, int> glyphOf;
  int maxAdvance = 0;
  std::uint32_t bitmapFormat = 0;
  std::vector<std::uint32_t> bitmapOffsets;
  std::size_t bitmapData = 0;
  int fontAscent = 0, fontDescent = 0;

  explicit Font(Bytes& bytes) : b(bytes) {
    Reader r{b, 0};
    if (b.size() < 8 || b[0] != 1 || b[1] != 'f' || b[2] != 'c' || b[3] != 'p')
      throw std::runtime_error("not a PCF font");
    r.at = 4;
    std::uint32_t n = r.u32le();
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint32_t type = r.u32le();
      r.u32le();  // format, repeated at the table's start
      r.u32le();  // size
      tables[type] = r.u32le();
    }
    for (auto t : {kMetrics, kBitmaps, kEncodings})
      if (!tables.contains(t)) throw std::runtime_error("font lacks a metrics, bitmap or encoding table");
    readMetrics();
    readBitmaps();
    readEncodings();
    readAscent();
  }

  Reader table(std::uint32_t type, std::uint32_t& format) const {
    Reader r{b, tables.at(type)};
    format = r.u32le();
    r.bigEndian = (format & 4) != 0;
    return r;
  }

  void readMetrics() {
    std::uint32_t f;
    Reader r = table(kMetrics, f);
    readMetricRecords(r, f, metrics);
    for (const Metric& m : metrics) maxAdvance = std::max(maxAdvance, m.advance);
  }

  // The records of a metrics or ink metrics table, from r at the record count.
  static void readMetricRecords(Reader& r, std::uint32_t f, std::vector<Metric>& metrics) {
    if (f & kCompressedMetrics) {
      int n = r.i16() & 0xffff;
      for (int i = 0; i < n; ++i) {
        Metric m{};
        m.lsb = r.u8() - 0x80;
        m.rsb = r.u8() - 0x80;
        m.advance = r.u8() - 0x80;
        m.ascent = r.u8() - 0x80;
        m.descent = r.u8() - 0x80;
        metrics.push_back(m);
      }
    } else {
      std::uint32_t n = r.u32();
      for (std::uint32_t i = 0; i < n; ++i) {
        Metric m{};
        m.lsb = r.i16();
        m.rsb = r.i16();
        m.advance = r.i16();
        m.ascent = r.i16();
        m.descent = r.i16();
        r.i16();  // attributes
        metrics.push_back(m);
      }
    }
  }

  void readBitmaps() {
    Reader r = table(kBitmaps, bitmapFormat);
    std::uint32_t n = r.u32();
    for (std::uint32_t i = 0; i < n; ++i) bitmapOffsets.push_back(r.u32());
    std::uint32_t sizes[4];
    for (auto& s : sizes) s = r.u32();
    bitmapData = r.at;
    r.at += sizes[bitmapFormat & 3];
    r.need(0);
  }

  void readEncodings() {
    std::uint32_t f;
    Reader r = table(kEncodings, f);
    int min2 = r.i16(), max2 = r.i16(), min1 = r.i16(), max1 = r.i16();
    r.i16();  // default char
    for (int b1 = min1; b1 <= max1; ++b1)
      for (int b2 = min2; b2 <= max2; ++b2) {
        int g = r.i16() & 0xffff;
        if (g != 0xffff) glyphOf[static_cast<char32_t>(b1 * 256 + b2)] = g;
      }
  }

  void readAscent() {
    std::uint32_t type = tables.contains(kBdfAccelerators) ? kBdfAccelerators : kAccelerators;
    if (!tables.contains(type)) throw std::runtime_error("font lacks accelerators (ascent and descent)");
    std::uint32_t f;
    Reader r = table(type, f);
    r.at += 8;  // eight one-byte flags
    fontAscent = static_cast<int>(r.u32());
    fontDescent = static_cast<int>(r.u32());
  }

  // Writes a glyph's metrics (and its ink box, where the font keeps one, and
  // its scalable width) in place.
  void setMetric(int glyph, const Metric& m, const Metric& ink) {
    const Metric old = metrics.at(static_cast<std::size_t>(glyph));
    writeMetric(kMetrics, glyph, m);
    if (tables.contains(kInkMetrics)) writeMetric(kInkMetrics, glyph, ink);
    if (tables.contains(kScalableWidths) && old.advance > 0) {
      std::uint32_t f;
      Reader r = table(kScalableWidths, f);
      r.at += 4 + 4 * static_cast<std::size_t>(glyph);  // after the count
      std::size_t at = r.at;
      auto sw = static_cast<std::int32_t>(r.u32());
      put32(at, static_cast<std::uint32_t>(sw * m.advance / old.advance), r.bigEndian);
    }
    metrics[static_cast<std::size_t>(glyph)] = m;
  }

 private:
  void writeMetric(std::uint32_t type, int glyph, const Metric& m) {
    std::uint32_t f;
    Reader r = table(type, f);
    const int fields[5] = {m.lsb, m.rsb, m.advance, m.ascent, m.descent};
    if (f & kCompressedMetrics) {
      std::size_t at = r.at + 2 + 5 * static_cast<std::size_t>(glyph);
      for (int k = 0; k < 5; ++k) {
        if (fields[k] < -128 || fields[k] > 127) throw std::runtime_error("a metric does not fit the compressed table");
        b.at(at + k) = static_cast<std::uint8_t>(fields[k] + 0x80);
      }
    } else {
      std::size_t at = r.at + 4 + 12 * static_cast<std::size_t>(glyph);
      for (int k = 0; k < 5; ++k) put16(at + 2 * k, fields[k], r.bigEndian);
    }
  }
  void put16(std::size_t at, int v, bool big) {
    auto u = static_cast<std::uint16_t>(v);
    b.at(at + (big ? 0 : 1)) = static_cast<std::uint8_t>(u >> 8);
    b.at(at + (big ? 1 : 0)) = static_cast<std::uint8_t>(u & 0xff);
  }
  void put32(std::size_t at, std::uint32_t v, bool big) {
    for (int k = 0; k < 4; ++k) b.at(at + (big ? 3 - k : k)) = static_cast<std::uint8_t>(v >> (8 * k));
  }
};

// One glyph's ink, in cell coordinates: x from the pen, y from the cell's top.
using Ink = std::vector<std::pair<int, int>>;

struct Box {
  int x0, x1, y0, y1;
};

Box boxOf(const Ink& ink) {
  Box b{1 << 20, -1, 1 << 20, -1};
  for (auto [x, y] : ink) b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
  return b;
}

// The bits of one glyph's bitmap, addressed in the glyph's own box.
struct GlyphBits {
  Bytes& b;
  std::size_t base;
  int width, height, stride;
  bool msbFirst;

  bool get(int x, int y) const {
    std::uint8_t byte = b[base + static_cast<std::size_t>(y) * stride + x / 8];
    return msbFirst ? (byte >> (7 - x % 8)) & 1 : (byte >> (x % 8)) & 1;
  }
  void set(int x, int y, bool on) {
    std::uint8_t& byte = b[base + static_cast<std::size_t>(y) * stride + x / 8];
    std::uint8_t mask = msbFirst ? 0x80 >> (x % 8) : 1 << (x % 8);
    byte = on ? byte | mask : byte & ~mask;
  }
};

GlyphBits bitsOf(Font& font, int glyph, const Metric& m) {
  int format = static_cast<int>(font.bitmapFormat);
  int pad = 1 << (format & 3);
  int unit = 1 << ((format >> 4) & 3);
  bool bytesMsb = (format & 4) != 0, bitsMsb = (format & 8) != 0;
  if (unit > 1 && bytesMsb != bitsMsb) throw std::runtime_error("unsupported bitmap layout");
  GlyphBits g{font.b, font.bitmapData + font.bitmapOffsets.at(static_cast<std::size_t>(glyph)), m.rsb - m.lsb,
              m.ascent + m.descent, 0, bitsMsb};
  g.stride = ((g.width + 7) / 8 + pad - 1) / pad * pad;
  if (g.base + static_cast<std::size_t>(g.stride) * g.height > font.b.size())
    throw std::runtime_error("glyph bitmap runs past the end of the font");
  return g;
}

Ink readInk(Font& font, int glyph) {
  const Metric& m = font.metrics.at(static_cast<std::size_t>(glyph));
  GlyphBits g = bitsOf(font, glyph, m);
  Ink ink;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.get(x, y)) ink.emplace_back(x + m.lsb, y + font.fontAscent - m.ascent);
  return ink;
}

// Redraws a glyph as `ink` in a bitmap that is its whole cell of `advance`
// pixels. The new bitmap must fit in the bytes of the old one (it does when
// rows are padded to 32 bits, as in the fonts we read).
void writeInk(Font& font, int glyph, int advance, const Ink& ink) {
  const Metric old = font.metrics.at(static_cast<std::size_t>(glyph));
  Metric m{0, advance, advance, font.fontAscent, font.fontDescent};
  GlyphBits before = bitsOf(font, glyph, old), after = bitsOf(font, glyph, m);
  if (after.stride * after.height > before.stride * before.height)
    throw std::runtime_error("no room for a redrawn glyph in its bitmap");
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) before.set(x, y, false);
  for (auto [x, y] : ink) {
    if (x < 0 || y < 0 || x >= after.width || y >= after.height) throw std::runtime_error("a redrawn glyph would leave its cell");
    after.set(x, y, true);
  }
  Box b = boxOf(ink);
  Metric inkBox = ink.empty() ? Metric{0, 0, advance, 0, 0}
                              : Metric{b.x0, b.x1 + 1, advance, font.fontAscent - b.y0, b.y1 + 1 - font.fontAscent};
  font.setMetric(glyph, m, inkBox);
}

int glyphOf(const Font& font, char32_t cp) {
  auto it = font.glyphOf.find(cp);
  if (it == font.glyphOf.end()) throw std::runtime_error("the font has no glyph for a mark to change");
  return it->second;
}

// Where ink of extent n at `from` should start to sit centred in a cell of
// size `cell`: unchanged when its centre is within one pixel of the cell's,
// else centred (halves go down and right).
int centred(int from, int n, int cell) {
  double off = from + (n - 1) / 2.0 - (cell - 1) / 2.0;
  if (off >= -1 && off <= 1) return from;
  return (cell - n + 1) / 2;
}

void moveInk(Ink& ink, int dx, int dy) {
  for (auto& [x, y] : ink) x += dx, y += dy;
}

void centreGlyph(Font& font, char32_t cp) {
  int glyph = glyphOf(font, cp);
  int advance = font.metrics.at(static_cast<std::size_t>(glyph)).advance;
  Ink ink = readInk(font, glyph);
  if (ink.empty()) return;
  Box b = boxOf(ink);
  int dx = centred(b.x0, b.x1 - b.x0 + 1, advance) - b.x0;
  int dy = centred(b.y0, b.y1 - b.y0 + 1, font.fontAscent + font.fontDescent) - b.y0;
  if (dx == 0 && dy == 0) return;
  moveInk(ink, dx, dy);
  writeInk(font, glyph, advance, ink);
}

void widenGlyph(Font& font, char32_t cp) {
  int glyph = glyphOf(font, cp);
  const int half = font.metrics.at(static_cast<std::size_t>(glyph)).advance, full = font.maxAdvance;
  if (half * 2 != full) throw std::runtime_error("a mark to widen is not half-width");
  Ink ink = readInk(font, glyph), wide;
  std::map<int, int> perRow;
  for (auto [x, y] : ink) ++perRow[y];
  for (auto [x, y] : ink) {
    if (perRow[y] == half) {  // a line across the cell stays one
      wide.emplace_back(2 * x, y), wide.emplace_back(2 * x + 1, y);
    } else {
      wide.emplace_back(2 * x, y);  // dots keep their size at twice the distance
    }
  }
  if (!wide.empty()) {
    Box b = boxOf(wide);
    moveInk(wide, 0, centred(b.y0, b.y1 - b.y0 + 1, font.fontAscent + font.fontDescent) - b.y0);
  }
  writeInk(font, glyph, full, wide);
}

bool isLetter(char32_t c) {
  return (c >= 0x3041 && c <= 0x30ff && c != 0x30fb) ||   // kana, but not the middle dot
         (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7a3) ||
         (c >= 0xf900 && c <= 0xfaff) || (c >= 0x20000 && c <= 0x3ffff);
}

// Moves the ink of the glyphs of `advance` that `pick` chooses and that
// reach their last column one column left; a glyph inked in its first
// column too loses its last column when `trim` says so (else it stays).
void moveOffTheLastColumn(Font& font, int advance, bool (*pick)(char32_t), bool trim) {
  for (auto [cp, glyph] : font.glyphOf) {
    if (!pick(cp) || font.metrics.at(static_cast<std::size_t>(glyph)).advance != advance) continue;
    Ink ink = readInk(font, glyph);
    if (ink.empty()) continue;
    Box b = boxOf(ink);
    if (b.x1 < advance - 1) continue;
    if (b.x0 > 0) {
      moveInk(ink, -1, 0);
    } else if (trim) {
      std::erase_if(ink, [&](auto p) { return p.first >= advance - 1; });
    } else {
      continue;
    }
    writeInk(font, glyph, advance, ink);
  }
}

std::vector<char32_t> codePoints(const std::string& list) {
  std::vector<char32_t> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    std::string one = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t used = 0;
    unsigned long cp = 0;
    try {
      cp = std::stoul(one, &used, 16);
    } catch (const std::exception&) {
      used = 0;
    }
    if (one.empty() || used != one.size()) throw std::runtime_error("bad code point " + one);
    out.push_back(static_cast<char32_t>(cp));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: yorie-fontvariant IN.pcf.gz OUT[.gz] [--realign] [--half-left] [--wide HEX,...] [--centre HEX,...]\n";
    return 2;
  }
  try {
    Bytes font = gunzip(readFile(argv[1]));
    Font parsed(font);
    for (int i = 3; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--realign") {
        moveOffTheLastColumn(parsed, parsed.maxAdvance, isLetter, true);
      } else if (arg == "--half-left") {
        moveOffTheLastColumn(parsed, parsed.maxAdvance / 2, [](char32_t) { return true; }, false);
      } else if ((arg == "--wide" || arg == "--centre") && i + 1 < argc) {
        for (char32_t cp : codePoints(argv[++i])) arg == "--wide" ? widenGlyph(parsed, cp) : centreGlyph(parsed, cp);
      } else {
        throw std::runtime_error("bad argument " + arg);
      }
    }
    const std::string name = argv[2];
    Bytes out = name.ends_with(".gz") ? gzip(font) : font;
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
      if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "yorie-fontvariant: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
