#include "platform/sdl/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <map>
#include <numeric>
#include <mutex>

#include <SDL_image.h>

#include "base/log.h"
#include "platform/text.h"

namespace platform {

namespace {
std::atomic<unsigned> rendererGeneration{0};
// The generation of the renderer alive now; textures of older ones died with them.
std::atomic<unsigned> liveGeneration{0};

std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.f), 0L, 255L)); }

}  // namespace

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The largest k such that the picture is made of k x k blocks of one colour
// each: every change of colour along a row, and every change of row, falls on
// a multiple of k (the width and height are multiples too).
int enlargement(const SDL_Surface* s) {
  int k = std::gcd(s->w, s->h);
  for (int y = 0; y < s->h && k > 1; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    if (y > 0 && std::memcmp(row, reinterpret_cast<const std::uint8_t*>(row) - s->pitch, std::size_t(s->w) * 4) == 0)
      continue;
    if (y % k) k = std::gcd(k, y);
    for (int x = 1; x < s->w && k > 1; ++x)
      if (row[x] != row[x - 1] && x % k) k = std::gcd(k, x);
  }
  return k;
}

// What a texture of the picture holds (see ImageData::packed).
void planPacking(ImageData& d) {
  d.packScale = 1;
  d.packed = {0, 0, d.width, d.height};
  if (d.visible.w == 0) return;
  const int k = enlargement(d.surface);
  const Rect& v = d.visible;
  int x0 = v.x / k * k, y0 = v.y / k * k;
  int x1 = (v.x + v.w + k - 1) / k * k, y1 = (v.y + v.h + k - 1) / k * k;
  d.packScale = k;
  d.packed = {x0, y0, x1 - x0, y1 - y0};
}

// Runs, bounds and opacity of freshly decoded pixels.
void analyse(ImageData& d) {
  const SDL_Surface* s = d.surface;
  d.runs.clear();
  d.rowRuns.assign(1, 0);
  d.opaque = true;
  int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w;) {
      std::uint8_t a = row[x * 4 + 3];
      if (a == 0) {
        d.opaque = false;
        ++x;
        continue;
      }
      int b = x;
      if (a == 255) {
        while (x < s->w && row[x * 4 + 3] == 255) ++x;
      } else {
        d.opaque = false;
        while (x < s->w && row[x * 4 + 3] != 255 && row[x * 4 + 3] != 0) ++x;
      }
      d.runs.push_back({static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(x), a == 255});
      x0 = std::min(x0, b);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
    d.rowRuns.push_back(static_cast<std::uint32_t>(d.runs.size()));
  }
  d.visible = x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  d.analysed = true;
  planPacking(d);
}

// Pictures loaded from the same bytes share their pixels and textures (a
// scene may load one animation several times).
std::mutex cacheMutex;
std::map<std::pair<const void*, std::size_t>, std::weak_ptr<ImageData>> decodedCache;

}  // namespace

SDL_Surface* Pixels(ImageData& d) {
  if (d.surface || d.failed || d.png.empty()) return d.surface;
  SDL_RWops* rw = SDL_RWFromConstMem(d.png.data(), static_cast<int>(d.png.size()));
  SDL_Surface* raw = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* conv = raw;
  if (raw && raw->format->format != SDL_PIXELFORMAT_RGBA32) {
    conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  if (!conv || conv->w != d.width || conv->h != d.height) {
    // Only the header was checked when the picture was loaded.
    util::log::Printf("png: {}", conv ? "the size differs from the header's" : SDL_GetError());
    if (conv) SDL_FreeSurface(conv);
    d.failed = true;
    return nullptr;
  }
  d.surface = conv;
  // Long runs need wider numbers than a PixelRun holds; such pictures draw
  // without runs.
  if (!d.analysed && d.width <= 65535) analyse(d);
  return d.surface;
}

// Checks the header and keeps the bytes; the pixels are decoded when first
// drawn or read, so pictures a scene loads but never shows cost no time or
// memory, and the headless runner decodes nothing when it draws nothing.
util::Result<Image> Image::DecodePNG(std::span<const std::uint8_t> bytes) {
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return util::Fail("png: not a PNG file");
  std::uint32_t w = bigEndian32(bytes.data() + 16), h = bigEndian32(bytes.data() + 20);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return util::Failf("png: unsupported size {}x{}", w, h);
  Image img;
  img.src_ = {0, 0, static_cast<int>(w), static_cast<int>(h)};
  std::lock_guard lock(cacheMutex);
  auto& cached = decodedCache[{bytes.data(), bytes.size()}];
  if (auto d = cached.lock(); d && d->png.size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), d->png.begin())) {
    img.data_ = std::move(d);
    return img;
  }
  img.data_ = std::make_shared<ImageData>();
  img.data_->png.assign(bytes.begin(), bytes.end());
  img.data_->width = img.src_.w;
  img.data_->height = img.src_.h;
  cached = img.data_;
  return img;
}

Image Image::FromRGBA(int w, int h, std::span<const std::uint8_t> rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba.data() + static_cast<std::size_t>(y) * w * 4,
                static_cast<std::size_t>(w) * 4);
  Image img;
  img.data_ = std::make_shared<ImageData>();
  img.data_->surface = s;
  img.data_->width = w;
  img.data_->height = h;
  img.src_ = {0, 0, w, h};
  return img;
}

Image Image::SubImage(Rect r) const {
  Image sub = *this;
  int x0 = std::clamp(src_.x + r.x, src_.x, src_.x + src_.w);
  int y0 = std::clamp(src_.y + r.y, src_.y, src_.y + src_.h);
  int x1 = std::clamp(src_.x + r.x + r.w, x0, src_.x + src_.w);
  int y1 = std::clamp(src_.y + r.y + r.h, y0, src_.y + src_.h);
  sub.src_ = {x0, y0, x1 - x0, y1 - y0};
  return sub;
}

std::uint32_t Image::PixelAt(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= src_.w || y >= src_.h) return 0;
  const SDL_Surface* s = Pixels(*data_);
  if (!s) return 0;
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + (src_.y + y) * s->pitch + (src_.x + x) * 4;
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

ImageData::~ImageData() {
  if (texture && textureGeneration == liveGeneration) SDL_DestroyTexture(texture);
  if (surface) SDL_FreeSurface(surface);
}

namespace sdl {

int Snap(double v) { return static_cast<int>(std::floor(v + 0.5)); }

RendererScreen::RendererScreen(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height), generation_(++rendererGeneration) {
  liveGeneration = generation_;
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

RendererScreen::~RendererScreen() {
  if (liveGeneration == generation_) liveGeneration = 0;
}

void RendererScreen::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

SDL_Texture* RendererScreen::textureFor(ImageData& d) {
  if (d.texture && d.textureGeneration == generation_) {
    if (!d.dirty) return d.texture;
    // Remade rather than updated: the texture's pixel format may differ from the surface's.
    SDL_DestroyTexture(d.texture);
  }
  // A texture of an older renderer went away with it.
  d.texture = nullptr;
  SDL_Surface* s = Pixels(d);
  if (!s) return nullptr;
  d.dirty = false;
  const Rect& p = d.packed;
  const int k = d.packScale;
  if (d.analysed && (k > 1 || !(p == Rect{0, 0, d.width, d.height}))) {
    // Only the packed part, one pixel of each block.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, p.w / k, p.h / k, 32, SDL_PIXELFORMAT_RGBA32);
    if (!small) return nullptr;
    for (int y = 0; y < small->h; ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 (p.y + y * k) * s->pitch) + p.x;
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(small->pixels) + y * small->pitch);
      for (int x = 0; x < small->w; ++x) to[x] = from[x * k];
    }
    d.texture = SDL_CreateTextureFromSurface(renderer_, small);
    SDL_FreeSurface(small);
  } else {
    d.texture = SDL_CreateTextureFromSurface(renderer_, s);
  }
  d.textureOwner = renderer_;
  d.textureGeneration = generation_;
  if (!d.texture) return nullptr;
  SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeNearest);
  // The texture holds the pixels now. A PNG's decode again if anyone reads them.
  if (!d.png.empty()) {
    SDL_FreeSurface(d.surface);
    d.surface = nullptr;
  }
  return d.texture;
}

void RendererScreen::Clear(Color c) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, to8(c.r), to8(c.g), to8(c.b), to8(c.a));
  SDL_RenderClear(renderer_);
  drawCalls_ = 0;
}

// Premultiplied colour scale (r, g, b, a) over straight-alpha texels:
// result = texel.rgb * texel.a * (r, g, b) + dst * (1 - texel.a * a).
// SDL's blend mode BLEND gives exactly that in one pass with colour mod
// (r, g, b) / a and alpha mod a whenever r, g, b <= a; ADD gives it with
// colour mod (r, g, b) when a = 0. Otherwise two passes: the first darkens
// the destination by the coverage, the second adds the colour.
// SDL's software renderer truncates each product, so there a colour mod of
// (r, g, b) / a strays two levels from the exact result; it keeps the one
// pass for white x alpha and for opaque colours, where it does not.
RendererScreen::Blend RendererScreen::planBlend(const Color& c) const {
  constexpr float eps = 1e-6f;
  if (to8(c.a) == 0) return {Blend::Add, to8(c.r), to8(c.g), to8(c.b), 255};
  bool straight = c.r <= c.a + eps && c.g <= c.a + eps && c.b <= c.a + eps;
  if (straight && software_) {
    bool whiteTimesAlpha = std::abs(c.r - c.a) < eps && std::abs(c.g - c.a) < eps && std::abs(c.b - c.a) < eps;
    straight = whiteTimesAlpha || to8(c.a) == 255;
  }
  if (straight) return {Blend::Straight, to8(c.r / c.a), to8(c.g / c.a), to8(c.b / c.a), to8(c.a)};
  return {Blend::TwoPass, to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

void RendererScreen::DrawImage(const Image& img, const DrawOptions& opts) {
  if (!img.Valid() || img.Width() == 0 || img.Height() == 0) return;
  const Color& c = opts.color;
  if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
  ImageData& d = *img.Data();
  // The first draw decodes and analyses the picture.
  if (!d.analysed && !(d.texture && d.textureGeneration == generation_) && !Pixels(d)) return;
  const Transform& g = opts.geo;
  double x0 = g.X(0), x1 = g.X(img.Width());
  double y0 = g.Y(0), y1 = g.Y(img.Height());
  int flip = SDL_FLIP_NONE;
  if (x1 < x0) {
    std::swap(x0, x1);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (y1 < y0) {
    std::swap(y0, y1);
    flip |= SDL_FLIP_VERTICAL;
  }
  SDL_Rect dst{Snap(x0), Snap(y0), 0, 0};
  dst.w = Snap(x1) - dst.x;
  dst.h = Snap(y1) - dst.y;
  if (dst.w <= 0 || dst.h <= 0) return;
  Rect s = img.Bounds();
  if (d.analysed) {
    // Leave out the transparent margin (it changes no pixel, and most layers
    // of a picture are mostly margin) and draw from the packed texture, when
    // each of its texels covers whole destination pixels: then nearest
    // sampling picks the same colour as from the whole picture.
    const int k = d.packScale;
    auto whole = [k](double scale, int& out) {
      double v = scale * k;
      out = static_cast<int>(std::lround(v));
      return out >= 1 && std::abs(v - out) < 1e-9;
    };
    int kx = 0, ky = 0;
    int vx0 = std::max(s.x, d.visible.x), vy0 = std::max(s.y, d.visible.y);
    int vx1 = std::min(s.x + s.w, d.visible.x + d.visible.w), vy1 = std::min(s.y + s.h, d.visible.y + d.visible.h);
    if (vx0 >= vx1 || vy0 >= vy1) return;
    // Whole blocks only, within the part drawn.
    vx0 = vx0 / k * k, vy0 = vy0 / k * k;
    vx1 = (vx1 + k - 1) / k * k, vy1 = (vy1 + k - 1) / k * k;
    bool exact = flip == SDL_FLIP_NONE && whole(g.sx, kx) && whole(g.sy, ky) &&
                 std::int64_t(dst.w) * k == std::int64_t(s.w) * kx && std::int64_t(dst.h) * k == std::int64_t(s.h) * ky &&
                 vx0 >= s.x && vy0 >= s.y && vx1 <= s.x + s.w && vy1 <= s.y + s.h &&
                 // The first block drawn starts on a whole destination pixel.
                 (vx0 - s.x) * kx % k == 0 && (vy0 - s.y) * ky % k == 0 &&
                 // SDL's software renderer blends a stretched copy a level
                 // apart from a plain one: magnify only what was magnified.
                 !(software_ && k > 1 && dst.w == s.w && dst.h == s.h);
    if (exact) {
      SDL_Texture* tex = textureFor(d);
      if (!tex) return;
      dst = {dst.x + (vx0 - s.x) * kx / k, dst.y + (vy0 - s.y) * ky / k, (vx1 - vx0) / k * kx, (vy1 - vy0) / k * ky};
      SDL_Rect src{(vx0 - d.packed.x) / k, (vy0 - d.packed.y) / k, (vx1 - vx0) / k, (vy1 - vy0) / k};
      drawTexture(d, tex, src, dst, flip, opts.color);
      return;
    }
    if (d.packScale > 1 || !(d.packed == Rect{0, 0, d.width, d.height})) {
      // A draw the packed texture cannot give: keep the whole picture from now on.
      if (d.texture && d.textureGeneration == generation_) SDL_DestroyTexture(d.texture);
      d.texture = nullptr;
      d.packScale = 1;
      d.packed = {0, 0, d.width, d.height};
    }
  }
  SDL_Texture* tex = textureFor(d);
  if (!tex) return;
  SDL_Rect src{s.x, s.y, s.w, s.h};
  drawTexture(d, tex, src, dst, flip, opts.color);
}

void RendererScreen::drawTexture(ImageData& d, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, int flip,
                                 const Color& c) {
  auto copy = [&](SDL_BlendMode mode, Uint8 r, Uint8 gr, Uint8 b, Uint8 a) {
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, r, gr, b);
    SDL_SetTextureAlphaMod(tex, a);
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopy(renderer_, tex, &src, &dst);
    else
      SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
  };
  Blend p = planBlend(c);
  // An opaque picture at full colour covers what is under it.
  const bool covers = d.analysed && d.opaque && p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255;
  p.Run(covers, copy);
}

void RendererScreen::fillSnapped(int x0, int y0, int x1, int y1, Color c) {
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  auto fill = [&](SDL_BlendMode mode, Uint8 red, Uint8 green, Uint8 blue, Uint8 a) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, red, green, blue, a);
    SDL_RenderFillRect(renderer_, &r);
    ++drawCalls_;
  };
  Blend p = planBlend(c);
  p.Run(p.a == 255, fill);
}

void RendererScreen::FillRect(double x, double y, double w, double h, Color c) {
  fillSnapped(Snap(x), Snap(y), Snap(x + w), Snap(y + h), c);
}

void RendererScreen::DebugPrint(const std::string& text, int x, int y) {
  DrawDebugText(*this, text, x, y);
}

std::uint32_t RendererScreen::ReadPixel(int x, int y) {
  std::uint8_t p[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

util::Status RendererScreen::SavePNG(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return util::Failf("screenshot: {}", SDL_GetError());
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
  // The frame is opaque; keep the PNG opaque even where nothing was drawn.
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) row[x * 4 + 3] = 255;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) return util::Failf("screenshot {}: {}", path, IMG_GetError());
  return {};
}

bool DrawCommand::operator==(const DrawCommand& o) const {
  if (image.Data() != o.image.Data() || !(src == o.src) || version != o.version) return false;
  const Transform &a = opts.geo, &b = o.opts.geo;
  return a.sx == b.sx && a.sy == b.sy && a.tx == b.tx && a.ty == b.ty && opts.color == o.opts.color;
}

void FrameList::Clear(Color c) {
  clear_ = c;
  commands_.clear();
}

void FrameList::DrawImage(const Image& img, const DrawOptions& opts) {
  if (!img.Valid()) return;
  // The box every screen draws the picture in (see SoftScreen::DrawImage).
  const Transform& g = opts.geo;
  int x0 = Snap(g.X(0)), x1 = Snap(g.X(img.Width())), y0 = Snap(g.Y(0)), y1 = Snap(g.Y(img.Height()));
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const ImageData& d = *img.Data();
  DrawCommand cmd{img, opts, img.Bounds(), d.version, {x0, y0, x1 - x0, y1 - y0}};
  // Transparent pixels change nothing: once a picture is decoded, only its
  // visible part counts (most layers are mostly margin).
  if (d.analysed) cmd.box = DestinationOf(cmd, d.visible);
  commands_.push_back(std::move(cmd));
}

void FrameList::FillRect(double x, double y, double w, double h, Color c) {
  DrawCommand cmd;
  cmd.opts.geo = {w, h, x, y};
  cmd.opts.color = c;
  int x0 = Snap(x), y0 = Snap(y);
  cmd.box = {x0, y0, std::max(Snap(x + w) - x0, 0), std::max(Snap(y + h) - y0, 0)};
  commands_.push_back(cmd);
}

void FrameList::DebugPrint(const std::string& text, int x, int y) { DrawDebugText(*this, text, x, y); }

bool FrameList::SameAsRendered() const {
  if (!anyRendered_ || !(clear_ == renderedClear_) || commands_ != rendered_) return false;
  // A glyph page that took new glyphs is still the same picture object.
  for (const DrawCommand& c : commands_)
    if (c.image.Valid() && c.image.Data()->dirty) return false;
  return true;
}

void FrameList::Replay(Screen& on, const Rect* within) const {
  on.Clear(clear_);
  for (const DrawCommand& c : commands_) {
    if (within) {
      const Rect& b = c.box;
      if (b.x >= within->x + within->w || b.x + b.w <= within->x || b.y >= within->y + within->h ||
          b.y + b.h <= within->y)
        continue;
    }
    if (c.image.Valid())
      on.DrawImage(c.image, c.opts);
    else
      on.FillRect(c.opts.geo.tx, c.opts.geo.ty, c.opts.geo.sx, c.opts.geo.sy, c.opts.color);
  }
}

void FrameList::MarkRendered() {
  // Kept for the next comparison; assigning reuses the list's storage.
  rendered_ = commands_;
  renderedClear_ = clear_;
  anyRendered_ = true;
}

void FrameList::Render() {
  Replay(target_);
  MarkRendered();
}

const std::vector<Rect>& FrameList::Damage() {
  if (!anyRendered_ || !(clear_ == renderedClear_)) {
    whole_.assign(1, {0, 0, Width(), Height()});
    return whole_;
  }
  return damage_.Find(rendered_, commands_, Width(), Height());
}

std::uint32_t FrameList::ReadPixel(int x, int y) {
  Render();
  return target_.ReadPixel(x, y);
}

util::Status FrameList::SavePNG(const std::string& path) {
  Render();
  return target_.SavePNG(path);
}

}  // namespace sdl
}  // namespace platform
