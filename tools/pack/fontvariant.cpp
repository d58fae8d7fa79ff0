// Makes a variant of a gzip'd PCF bitmap font in which the given full-width
// marks sit centred in their cell, as Traditional Chinese text sets them
// ("，" "。" "、" are drawn at the lower left for Japanese and Simplified
// Chinese). Only the ink of those glyphs moves, inside the glyph's own
// bitmap; metrics, every other glyph and all other tables are copied as they
// are. A mark whose ink is already within one pixel of the cell's centre on
// an axis (a one-pixel stroke cannot sit closer in an even cell) is left
// alone on that axis.
//
//   yorie-fontvariant IN.pcf.gz OUT[.gz] [HEX...]   (code points, e.g. FF0C 3002)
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
constexpr std::uint32_t kAccelerators = 1u << 1, kMetrics = 1u << 2, kBitmaps = 1u << 3, kEncodings = 1u << 5,
                        kBdfAccelerators = 1u << 8;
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
  const Bytes& b;
  std::map<std::uint32_t, std::size_t> tables;  // type -> offset
  std::vector<Metric> metrics;
  std::map<char32_t, int> glyphOf;
  std::uint32_t bitmapFormat = 0;
  std::vector<std::uint32_t> bitmapOffsets;
  std::size_t bitmapData = 0;
  int fontAscent = 0, fontDescent = 0;

  explicit Font(const Bytes& bytes) : b(bytes) {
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
};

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

// Where ink of extent n at `from` should start to sit centred in a cell of
// size `cell`: unchanged when its centre is within one pixel of the cell's,
// else centred (halves go down and right).
int centred(int from, int n, int cell) {
  double off = from + (n - 1) / 2.0 - (cell - 1) / 2.0;
  if (off >= -1 && off <= 1) return from;
  return (cell - n + 1) / 2;
}

void centreGlyph(Bytes& bytes, const Font& font, char32_t cp) {
  auto it = font.glyphOf.find(cp);
  if (it == font.glyphOf.end()) throw std::runtime_error("the font has no glyph for a mark to centre");
  const Metric& m = font.metrics.at(static_cast<std::size_t>(it->second));
  int format = static_cast<int>(font.bitmapFormat);
  int pad = 1 << (format & 3);
  int unit = 1 << ((format >> 4) & 3);
  bool bytesMsb = (format & 4) != 0, bitsMsb = (format & 8) != 0;
  if (unit > 1 && bytesMsb != bitsMsb) throw std::runtime_error("unsupported bitmap layout");
  GlyphBits g{bytes, font.bitmapData + font.bitmapOffsets.at(static_cast<std::size_t>(it->second)), m.rsb - m.lsb,
              m.ascent + m.descent, 0, bitsMsb};
  g.stride = ((g.width + 7) / 8 + pad - 1) / pad * pad;
  if (g.base + static_cast<std::size_t>(g.stride) * g.height > bytes.size())
    throw std::runtime_error("glyph bitmap runs past the end of the font");

  // Ink box in cell coordinates: x from the pen, y from the cell's top.
  int cellW = m.advance, cellH = font.fontAscent + font.fontDescent;
  int x0 = cellW, x1 = -1, y0 = cellH, y1 = -1;
  std::vector<std::pair<int, int>> ink;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.get(x, y)) {
        int cx = x + m.lsb, cy = y + font.fontAscent - m.ascent;
        ink.emplace_back(cx, cy);
        x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
      }
  if (ink.empty()) return;
  int dx = centred(x0, x1 - x0 + 1, cellW) - x0;
  int dy = centred(y0, y1 - y0 + 1, cellH) - y0;
  if (dx == 0 && dy == 0) return;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.set(x, y, false);
  for (auto [cx, cy] : ink) {
    int x = cx + dx - m.lsb, y = cy + dy - font.fontAscent + m.ascent;
    if (x < 0 || y < 0 || x >= g.width || y >= g.height)
      throw std::runtime_error("a centred mark would leave its glyph's bitmap");
    g.set(x, y, true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: yorie-fontvariant IN.pcf.gz OUT[.gz] [HEX...]\n";
    return 2;
  }
  try {
    Bytes font = gunzip(readFile(argv[1]));
    Font parsed(font);
    for (int i = 3; i < argc; ++i) {
      std::size_t end = 0;
      unsigned long cp = std::stoul(argv[i], &end, 16);
      if (end != std::string(argv[i]).size()) throw std::runtime_error(std::string("bad code point ") + argv[i]);
      centreGlyph(font, parsed, static_cast<char32_t>(cp));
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
