#include "platform/sdl/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

#include "platform/text.h"

namespace platform {

namespace {
std::atomic<unsigned> rendererGeneration{0};
// The generation of the renderer alive now; textures of older ones died with them.
std::atomic<unsigned> liveGeneration{0};

std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.f), 0L, 255L)); }

// Colour = alpha x white: ordinary alpha blending is exact in one pass.
bool isWhiteTimesAlpha(const Color& c) {
  return std::abs(c.r - c.a) < 1e-6f && std::abs(c.g - c.a) < 1e-6f && std::abs(c.b - c.a) < 1e-6f;
}
}  // namespace

util::Result<Image> Image::DecodePNG(std::span<const std::uint8_t> bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!raw) return util::Failf("png: {}", IMG_GetError());
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!conv) return util::Failf("png: {}", SDL_GetError());
  Image img;
  img.data_ = std::make_shared<ImageData>();
  img.data_->surface = conv;
  img.src_ = {0, 0, conv->w, conv->h};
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
  const SDL_Surface* s = data_->surface;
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
  d.dirty = false;
  d.texture = SDL_CreateTextureFromSurface(renderer_, d.surface);
  d.textureOwner = renderer_;
  d.textureGeneration = generation_;
  if (d.texture) SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeNearest);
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
// Pass 1 darkens the destination by the coverage, pass 2 adds the colour.
void RendererScreen::DrawImage(const Image& img, const DrawOptions& opts) {
  if (!img.Valid() || img.Width() == 0 || img.Height() == 0) return;
  const Color& c = opts.color;
  if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
  SDL_Texture* tex = textureFor(*img.Data());
  if (!tex) return;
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
  SDL_Rect src{s.x, s.y, s.w, s.h};
  auto copy = [&] {
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopy(renderer_, tex, &src, &dst);
    else
      SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
  };
  bool plainAlpha = isWhiteTimesAlpha(c);
  if (plainAlpha) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, to8(c.a));
    copy();
    return;
  }
  if (c.a > 0) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 0, 0, 0);
    SDL_SetTextureAlphaMod(tex, to8(c.a));
    copy();
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
  SDL_SetTextureColorMod(tex, to8(c.r), to8(c.g), to8(c.b));
  SDL_SetTextureAlphaMod(tex, 255);
  copy();
}

void RendererScreen::fillSnapped(int x0, int y0, int x1, int y1, Color c) {
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  bool plainAlpha = isWhiteTimesAlpha(c);
  if (plainAlpha) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, to8(c.a));
    SDL_RenderFillRect(renderer_, &r);
    ++drawCalls_;
    return;
  }
  if (c.a > 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, to8(c.a));
    SDL_RenderFillRect(renderer_, &r);
    ++drawCalls_;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
  SDL_SetRenderDrawColor(renderer_, to8(c.r), to8(c.g), to8(c.b), 255);
  SDL_RenderFillRect(renderer_, &r);
  ++drawCalls_;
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

}  // namespace sdl
}  // namespace platform
