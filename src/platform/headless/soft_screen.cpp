#include "platform/headless/soft_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/renderer.h"
#include "platform/text.h"

namespace platform::headless {
namespace {

// Premultiplied colour scale in 0..255 fixed point.
struct Scale8 {
  int r, g, b, a;
};
Scale8 toScale8(Color c) {
  auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// dst = src.rgb * src.a * scale.rgb + dst * (1 - src.a * scale.a), all in
// 0..255, with one rounding at the end.
inline void blend(std::uint8_t* d, const std::uint8_t* s, const Scale8& k) {
  const unsigned sa = s[3];
  if (sa == 0) return;
  const unsigned cover = sa * static_cast<unsigned>(k.a);  // 0..65025
  const unsigned keep = 65025u - cover;
  const unsigned r = (s[0] * sa * static_cast<unsigned>(k.r) + d[0] * keep + 32512u) / 65025u;
  const unsigned g = (s[1] * sa * static_cast<unsigned>(k.g) + d[1] * keep + 32512u) / 65025u;
  const unsigned b = (s[2] * sa * static_cast<unsigned>(k.b) + d[2] * keep + 32512u) / 65025u;
  const unsigned a = (cover * 255u + d[3] * keep + 32512u) / 65025u;
  d[0] = static_cast<std::uint8_t>(r < 255u ? r : 255u);
  d[1] = static_cast<std::uint8_t>(g < 255u ? g : 255u);
  d[2] = static_cast<std::uint8_t>(b < 255u ? b : 255u);
  d[3] = static_cast<std::uint8_t>(a < 255u ? a : 255u);
}

// Destination columns [xa, xb) of a picture magnified k times whose column 0
// lands at x0: column x shows source pixel (x - x0) / k of `src` (which is
// what the centre sampling gives for a whole k).
void copyScaled(std::uint8_t* d, const std::uint8_t* src, int xa, int xb, int x0, int k) {
  int x = xa, j = (x - x0) / k;
  // The first source pixel may be cut by the clip or the run's start.
  for (int end = std::min(xb, x0 + (j + 1) * k); x < end; ++x) std::memcpy(d + x * 4, src + j * 4, 4);
  ++j;
#ifdef __SSE2__
  // Four source pixels at a time.
  if (k == 2) {
    for (; x + 8 <= xb; x += 8, j += 4) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), _mm_unpacklo_epi32(v, v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4 + 16), _mm_unpackhi_epi32(v, v));
    }
  } else if (k == 4) {
    for (; x + 16 <= xb; x += 16, j += 4) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), _mm_shuffle_epi32(v, 0x00));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4 + 16), _mm_shuffle_epi32(v, 0x55));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4 + 32), _mm_shuffle_epi32(v, 0xAA));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4 + 48), _mm_shuffle_epi32(v, 0xFF));
    }
  }
#endif
  for (; x < xb; ++j) {
    std::uint32_t px;
    std::memcpy(&px, src + j * 4, 4);
    for (int end = std::min(xb, x + k); x < end; ++x) std::memcpy(d + x * 4, &px, 4);
  }
}

// Where a picture lands: its box snapped to whole pixels, the part of it
// inside the clip, the picture's bounds in its pixels and the flips.
struct Placement {
  int x0, y0, dw, dh;
  int cx0, cx1, cy0, cy1;
  bool flipX, flipY;
  Rect src;

  // Each destination pixel takes the source pixel under its centre.
  int sourceColumn(int x) const {
    int sx = static_cast<int>((static_cast<std::int64_t>(2 * (x - x0) + 1) * src.w) / (2 * dw));
    return flipX ? src.w - 1 - sx : sx;
  }
  int sourceRow(int y) const {
    int sy = static_cast<int>((static_cast<std::int64_t>(2 * (y - y0) + 1) * src.h) / (2 * dh));
    return flipY ? src.h - 1 - sy : sy;
  }
};

// Nothing when the picture covers no pixel inside the clip.
std::optional<Placement> place(const Image& img, const Transform& g, const Rect& clip) {
  double fx0 = g.X(0), fx1 = g.X(img.Width()), fy0 = g.Y(0), fy1 = g.Y(img.Height());
  Placement p{};
  p.flipX = fx1 < fx0;
  p.flipY = fy1 < fy0;
  if (p.flipX) std::swap(fx0, fx1);
  if (p.flipY) std::swap(fy0, fy1);
  p.x0 = sdl::Snap(fx0);
  p.y0 = sdl::Snap(fy0);
  p.dw = sdl::Snap(fx1) - p.x0;
  p.dh = sdl::Snap(fy1) - p.y0;
  if (p.dw <= 0 || p.dh <= 0) return std::nullopt;
  p.cx0 = std::max(p.x0, clip.x);
  p.cx1 = std::min(p.x0 + p.dw, clip.x + clip.w);
  p.cy0 = std::max(p.y0, clip.y);
  p.cy1 = std::min(p.y0 + p.dh, clip.y + clip.h);
  if (p.cx0 >= p.cx1 || p.cy0 >= p.cy1) return std::nullopt;
  p.src = img.Bounds();
  return p;
}

// The screen's pixels as the drawing steps write them.
struct Target {
  std::uint8_t* pixels;
  std::size_t stride;  // bytes per row
  std::uint8_t* row(int y) const { return pixels + y * stride; }
};

// Pixel by pixel: pictures not analysed yet, and mirrored ones. `cols` is
// indexed by destination column and holds byte offsets into a source row.
void drawEachPixel(const Placement& p, const SDL_Surface* s, const int* cols, Target t, Scale8 k, bool plain) {
  const auto* base = static_cast<const std::uint8_t*>(s->pixels);
  for (int y = p.cy0; y < p.cy1; ++y) {
    const std::uint8_t* row = base + (p.src.y + p.sourceRow(y)) * s->pitch;
    std::uint8_t* d = t.row(y);
    for (int x = p.cx0; x < p.cx1; ++x) {
      const std::uint8_t* px = row + cols[x];
      if (plain && px[3] == 255)
        std::memcpy(d + x * 4, px, 4);
      else
        blend(d + x * 4, px, k);
    }
  }
}

// With the picture's runs: transparent spans are skipped, opaque ones at
// full colour are copied, and a row that repeats the source row above it
// copies those spans from the row above.
void drawRuns(const Placement& p, const ImageData& data, const SDL_Surface* s, const int* cols,
              std::vector<int>& starts, Target t, Scale8 k, bool plain) {
  const Rect& src = p.src;
  const auto* base = static_cast<const std::uint8_t*>(s->pixels);
  // starts[j]: the first destination column (clipped) showing source column src.x + j or one right of it.
  starts.resize(static_cast<std::size_t>(src.w) + 1);
  int j = 0;
  for (int x = p.cx0; x < p.cx1; ++x)
    for (int col = cols[x] / 4 - src.x; j <= col;) starts[j++] = x;
  while (j <= src.w) starts[j++] = p.cx1;
  // A whole magnification (each source pixel k destination pixels wide) lets
  // opaque spans be written by repeating pixels instead of looking each up.
  const int scale = p.dw % src.w == 0 ? p.dw / src.w : 0;
  int lastSy = -1;
  for (int y = p.cy0; y < p.cy1; ++y) {
    const int sy = p.sourceRow(y);
    const int ry = src.y + sy;
    const std::uint8_t* row = base + ry * s->pitch;
    std::uint8_t* d = t.row(y);
    const bool repeat = sy == lastSy;
    lastSy = sy;
    for (std::uint32_t r = data.rowRuns[ry]; r < data.rowRuns[ry + 1]; ++r) {
      const PixelRun& run = data.runs[r];
      const int b = std::max<int>(run.begin, src.x) - src.x, e = std::min<int>(run.end, src.x + src.w) - src.x;
      if (b >= e) continue;
      const int xa = starts[b], xb = starts[e];
      if (run.opaque && plain) {
        if (repeat)
          std::memcpy(d + xa * 4, d - t.stride + xa * 4, static_cast<std::size_t>(xb - xa) * 4);
        else if (scale > 1)
          copyScaled(d, row + src.x * 4, xa, xb, p.x0, scale);
        else
          for (int x = xa; x < xb; ++x) std::memcpy(d + x * 4, row + cols[x], 4);
      } else {
        for (int x = xa; x < xb; ++x) blend(d + x * 4, row + cols[x], k);
      }
    }
  }
}

}  // namespace

SoftScreen::SoftScreen(int width, int height)
    : width_(width), height_(height), clip_{0, 0, width, height},
      pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

void SoftScreen::SetClip(Rect r) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, width_), y1 = std::min(r.y + r.h, height_);
  clip_ = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void SoftScreen::Clear(Color c) {
  Scale8 k = toScale8(c);
  const std::uint8_t px[4] = {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g),
                              static_cast<std::uint8_t>(k.b), static_cast<std::uint8_t>(k.a)};
  std::uint32_t word;
  std::memcpy(&word, px, 4);
  if (clip_.w <= 0 || clip_.h <= 0) return;
  // Fill one row word by word, then copy it down.
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  auto* row0 = pixels_.data() + clip_.y * stride + static_cast<std::size_t>(clip_.x) * 4;
  for (int x = 0; x < clip_.w; ++x) std::memcpy(row0 + x * 4, &word, 4);
  const std::size_t rowBytes = static_cast<std::size_t>(clip_.w) * 4;
  for (int y = 1; y < clip_.h; ++y) std::memcpy(row0 + y * stride, row0, rowBytes);
}

void SoftScreen::DrawImage(const Image& img, const DrawOptions& opts) {
  if (!img.Valid() || img.Width() == 0 || img.Height() == 0) return;
  const Color& c = opts.color;
  if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
  const std::optional<Placement> p = place(img, opts.geo, clip_);
  if (!p) return;
  ImageData& data = *img.Data();
  const SDL_Surface* s = Pixels(data);
  if (!s) return;
  columns_.resize(static_cast<std::size_t>(p->cx1 - p->cx0));
  for (int x = p->cx0; x < p->cx1; ++x) columns_[x - p->cx0] = (p->src.x + p->sourceColumn(x)) * 4;
  const int* cols = columns_.data() - p->cx0;  // indexed by destination column
  const Scale8 k = toScale8(c);
  const bool plain = k.r == 255 && k.g == 255 && k.b == 255 && k.a == 255;
  const Target target{pixels_.data(), static_cast<std::size_t>(width_) * 4};
  if (!data.analysed || p->flipX)
    drawEachPixel(*p, s, cols, target, k, plain);
  else
    drawRuns(*p, data, s, cols, starts_, target, k, plain);
}

void SoftScreen::fill(int x0, int y0, int x1, int y1, Color c) {
  x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
  x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
  if (x0 >= x1 || y0 >= y1) return;
  static const std::uint8_t white[4] = {255, 255, 255, 255};
  const Scale8 k = toScale8(c);
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  std::uint8_t* first = pixels_.data() + y0 * stride + static_cast<std::size_t>(x0) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
  if (static_cast<std::size_t>(x1 - x0) * (y1 - y0) < 256) {
    for (int y = y0; y < y1; ++y)
      for (std::uint8_t* d = first + (y - y0) * stride; d < first + (y - y0) * stride + rowBytes; d += 4)
        blend(d, white, k);
    return;
  }
  if (k.r == 0 && k.g == 0 && k.b == 0 && k.a == 0) return;  // leaves every pixel as it is
  if (k.a == 255) {
    // Opaque: the same pixel everywhere; fill one row, copy it down.
    std::uint8_t px[4] = {0, 0, 0, 0};
    blend(px, white, k);
    for (std::size_t i = 0; i < rowBytes; i += 4) std::memcpy(first + i, px, 4);
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(first + (y - y0) * stride, first, rowBytes);
    return;
  }
  // blend() of white through k gives, channel by channel (kc = k.r, k.g,
  // k.b or k.a, m = 255 - k.a):
  //   (65025·kc + 255·d·m + 32512) / 65025 = kc + round(d·m / 255),
  // clamped to 255, and round(t / 255) = (t + 128 + ((t + 128) >> 8)) >> 8 for
  // every t up to 255²: 16-bit arithmetic, 16 bytes at a time with SSE2.
  const std::uint16_t m = static_cast<std::uint16_t>(255 - k.a);
  const std::uint16_t add[4] = {static_cast<std::uint16_t>(k.r), static_cast<std::uint16_t>(k.g),
                                static_cast<std::uint16_t>(k.b), static_cast<std::uint16_t>(k.a)};
  auto one = [m](std::uint8_t d, std::uint16_t a) {
    unsigned t = d * m + 128u;
    t = ((t + (t >> 8)) >> 8) + a;
    return static_cast<std::uint8_t>(t < 255 ? t : 255);
  };
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* d = first + (y - y0) * stride;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), mv = _mm_set1_epi16(static_cast<short>(m)),
                  half = _mm_set1_epi16(128);
    const __m128i av = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]),
                                      static_cast<short>(add[2]), static_cast<short>(add[3]),
                                      static_cast<short>(add[0]), static_cast<short>(add[1]),
                                      static_cast<short>(add[2]), static_cast<short>(add[3]));
    auto lanes = [&](__m128i v) {
      v = _mm_add_epi16(_mm_mullo_epi16(v, mv), half);
      v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
      return _mm_add_epi16(v, av);
    };
    for (; i + 16 <= rowBytes; i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i lo = lanes(_mm_unpacklo_epi8(v, zero)), hi = lanes(_mm_unpackhi_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));  // clamps to 255
    }
#endif
    for (; i < rowBytes; ++i) d[i] = one(d[i], add[i % 4]);
  }
}

void SoftScreen::FillRect(double x, double y, double w, double h, Color c) {
  fill(sdl::Snap(x), sdl::Snap(y), sdl::Snap(x + w), sdl::Snap(y + h), c);
}

void SoftScreen::DebugPrint(const std::string& text, int x, int y) { DrawDebugText(*this, text, x, y); }

std::uint32_t SoftScreen::ReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

util::Status SoftScreen::SavePNG(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return util::Failf("screenshot: {}", SDL_GetError());
  for (int y = 0; y < height_; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    std::memcpy(row, pixels_.data() + static_cast<std::size_t>(y) * width_ * 4, static_cast<std::size_t>(width_) * 4);
    for (int x = 0; x < width_; ++x) row[x * 4 + 3] = 255;  // the frame is opaque
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) return util::Failf("screenshot {}: {}", path, IMG_GetError());
  return {};
}

}  // namespace platform::headless
