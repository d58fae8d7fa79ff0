/*
 * Encodes RGBA pixels as a PNG without a compression library and writes the result to disk.
 * EncodePNG builds filtered rows and wraps them in stored deflate blocks inside a zlib stream. It
 * then frames the IHDR, IDAT and IEND chunks through chunk, which uses be32 and crc32. WritePNG
 * saves the bytes, and WriteSolidPNG fills one colour first.
 */
#pragma once
// Writes small PNG files (RGBA8, uncompressed deflate) so tests and
// benchmarks can build frame folders without any art of the game.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

namespace pngdetail {
inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t c = 0xffffffffu) {
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // Bitwise CRC-32 with the reflected polynomial. The expression 0u - (c & 1u) is all ones only
    // when the low bit is set, so the polynomial is xored in only then. The caller applies the
    // final inversion.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c;
}
inline void be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  be32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and data but not the length, hence start is taken after the length
  // field.
  be32(out, crc32(out.data() + start, out.size() - start) ^ 0xffffffffu);
}
}  // namespace pngdetail

// rgba: straight alpha, row-major, w*h*4 bytes.
inline std::vector<std::uint8_t> EncodePNG(int w, int h, const std::vector<std::uint8_t>& rgba) {
  using namespace pngdetail;
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(h) * (w * 4 + 1));
  // Each row gets a leading filter byte, so raw holds h*(w*4+1) bytes; rgba must hold at least
  // w*h*4.
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4,
               rgba.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 4);
  }
  // zlib header: deflate with a 32K window, and 0x7801 is a multiple of 31 as the format requires.
  std::vector<std::uint8_t> z{0x78, 0x01};
  // Stored blocks hold at most 65535 bytes each, and at == 0 forces one empty final block when raw
  // is empty. A 1x1 image gives a raw of 5 bytes: one final block with LEN 5 and NLEN 0xfffa.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(n & 0xff);
    z.push_back(n >> 8);
    z.push_back(~n & 0xff);
    z.push_back((~n >> 8) & 0xff);
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
    if (last) break;
  }
  // The Adler-32 of the uncompressed bytes closes the zlib stream, big-endian.
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  be32(ihdr, w);
  be32(ihdr, h);
  // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace all set to 0.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

inline void WritePNG(const std::filesystem::path& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
  std::filesystem::create_directories(path.parent_path());
  auto bytes = EncodePNG(w, h, rgba);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// One colour everywhere.
inline void WriteSolidPNG(const std::filesystem::path& path, int w, int h, std::uint8_t r, std::uint8_t g,
                          std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  WritePNG(path, w, h, rgba);
}

}  // namespace testsupport
