#pragma once
// Images, draw options and the screen. Colour scales are premultiplied RGBA:
// (r, g, b, a) with r, g, b normally <= a; a colour with alpha 0 adds light.
// Filtering is always nearest-neighbour and destinations snap to whole pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/errors.h"

namespace platform {

struct Color {  // premultiplied, 0..1 each
  float r = 1, g = 1, b = 1, a = 1;

  static Color RGBA8(int r, int g, int b, int a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  static Color White() { return {}; }
  static Color Black() { return {0, 0, 0, 1}; }
  // Multiplies every channel, as drawing "with alpha x" does.
  Color Scaled(float k) const { return {r * k, g * k, b * k, a * k}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

// Scale then translate, composable in call order like an affine matrix
// restricted to axis-aligned scaling (negative scales flip).
struct Transform {
  double sx = 1, sy = 1, tx = 0, ty = 0;

  Transform& Scale(double x, double y) {
    sx *= x;
    sy *= y;
    tx *= x;
    ty *= y;
    return *this;
  }
  Transform& Translate(double x, double y) {
    tx += x;
    ty += y;
    return *this;
  }
  // Applies `this` first, then `outer`.
  Transform& Concat(const Transform& outer) {
    sx *= outer.sx;
    sy *= outer.sy;
    tx = tx * outer.sx + outer.tx;
    ty = ty * outer.sy + outer.ty;
    return *this;
  }
  double X(double x) const { return x * sx + tx; }
  double Y(double y) const { return y * sy + ty; }
};

struct DrawOptions {
  Transform geo;
  Color color;  // premultiplied colour scale
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct ImageData;  // decoded pixels + the renderer's texture, owned by the backend

// A decoded picture or a part of one. Copies share the pixels.
class Image {
 public:
  Image() = default;
  static util::Result<Image> DecodePNG(std::span<const std::uint8_t> bytes);
  // Straight-alpha RGBA8 pixels, row-major, w*h*4 bytes.
  static Image FromRGBA(int w, int h, std::span<const std::uint8_t> rgba);

  bool Valid() const { return data_ != nullptr; }
  int Width() const { return src_.w; }
  int Height() const { return src_.h; }
  Rect Bounds() const { return src_; }
  // A part of this image; the rectangle is relative to this image and clipped to it.
  Image SubImage(Rect r) const;
  // Straight-alpha RGBA of one pixel, for tests and hit checks.
  std::uint32_t PixelAt(int x, int y) const;

  const std::shared_ptr<ImageData>& Data() const { return data_; }

 private:
  std::shared_ptr<ImageData> data_;
  Rect src_;
};

// The frame being drawn. One per backend; drawing goes to the window or the
// headless surface.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Clear(Color c) = 0;
  virtual void DrawImage(const Image& img, const DrawOptions& opts) = 0;
  virtual void FillRect(double x, double y, double w, double h, Color c) = 0;
  // A rectangle outline of the given stroke width, drawn inside the rectangle
  // as four filled rectangles on whole pixels.
  virtual void StrokeRect(double x, double y, double w, double h, double width, Color c);
  // Small fixed debug font, white, at screen pixels.
  virtual void DebugPrint(const std::string& text, int x, int y) = 0;
  // Reads back the current frame as straight RGBA8.
  virtual std::uint32_t ReadPixel(int x, int y) = 0;
  virtual util::Status SavePNG(const std::string& path) = 0;
};

inline std::uint8_t R(std::uint32_t rgba) { return (rgba >> 24) & 0xff; }
inline std::uint8_t G(std::uint32_t rgba) { return (rgba >> 16) & 0xff; }
inline std::uint8_t B(std::uint32_t rgba) { return (rgba >> 8) & 0xff; }
inline std::uint8_t A(std::uint32_t rgba) { return rgba & 0xff; }

}  // namespace platform
