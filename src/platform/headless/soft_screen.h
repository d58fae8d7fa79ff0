#pragma once
// A screen drawn by our own code into memory: nearest-neighbour sampling and
// exact premultiplied blending, the same pixels the SDL renderers give, but
// several times faster than SDL's software renderer for scaled pictures
// (which the headless runner draws every tick).
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace platform::headless {

class SoftScreen : public Screen {
 public:
  SoftScreen(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Clear(Color c) override;
  void DrawImage(const Image& img, const DrawOptions& opts) override;
  void FillRect(double x, double y, double w, double h, Color c) override;
  void DebugPrint(const std::string& text, int x, int y) override;
  std::uint32_t ReadPixel(int x, int y) override;
  util::Status SavePNG(const std::string& path) override;
  // The frame's pixels as ReadPixel gives them, RGBA8 row-major, for checks
  // over every pixel of many frames.
  const std::vector<std::uint8_t>& Bytes() const { return pixels_; }
  // Drawing and Clear change only the pixels inside `r` from now on (the
  // window's software path redraws just what changed); pixels inside come
  // out exactly as without the clip.
  void SetClip(Rect r);
  void ResetClip() { clip_ = {0, 0, width_, height_}; }

 private:
  void fill(int x0, int y0, int x1, int y1, Color c);

  int width_, height_;
  Rect clip_;
  std::vector<std::uint8_t> pixels_;  // RGBA, row-major
  std::vector<int> columns_;          // scratch: source byte offset per destination column
  std::vector<int> starts_;           // scratch: first destination column per source column
};

}  // namespace platform::headless
