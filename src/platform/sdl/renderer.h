#pragma once
// Drawing through an SDL renderer: the window's screen (the accelerated
// renderer, or SDL's software one where there is none). The headless runner
// draws on its own SoftScreen instead and shares only the image data (every
// image keeps its pixels in an SDL surface) and Snap; the renderer tests run
// both screens side by side.
#include <SDL.h>

#include "platform/graphics.h"

namespace platform {

struct ImageData {
  SDL_Surface* surface = nullptr;  // straight-alpha RGBA bytes
  SDL_Texture* texture = nullptr;  // created on first draw for the active renderer
  SDL_Renderer* textureOwner = nullptr;
  unsigned textureGeneration = 0;
  bool dirty = false;  // the surface changed since the texture was made (glyph atlas pages)
  ~ImageData();
};

namespace sdl {

class RendererScreen : public Screen {
 public:
  // Does not own the renderer.
  RendererScreen(SDL_Renderer* renderer, int width, int height);
  ~RendererScreen() override;

  void SetSize(int width, int height);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Clear(Color c) override;
  void DrawImage(const Image& img, const DrawOptions& opts) override;
  void FillRect(double x, double y, double w, double h, Color c) override;
  void DebugPrint(const std::string& text, int x, int y) override;
  std::uint32_t ReadPixel(int x, int y) override;
  util::Status SavePNG(const std::string& path) override;

  // Draw calls issued since the last Clear, for tests and profiling.
  int DrawCalls() const { return drawCalls_; }

 private:
  SDL_Texture* textureFor(ImageData& d);
  void fillSnapped(int x0, int y0, int x1, int y1, Color c);

  SDL_Renderer* renderer_;
  int width_, height_;
  unsigned generation_;
  int drawCalls_ = 0;
};

// Destination edges snap to whole pixels so every renderer agrees.
int Snap(double v);

}  // namespace sdl
}  // namespace platform
