#pragma once
// Drawing through an SDL renderer: the window's screen on its GPU path (the
// accelerated renderer, or SDL's software one when asked for and there is no
// other). The headless runner and the window's software path draw on our own
// SoftScreen instead, which shares only the image data (every image keeps
// its pixels in an SDL surface) and Snap; the renderer tests run the screens
// side by side. The frame list and its damage serve both paths.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics.h"

namespace platform {

// One run of pixels in a row of a decoded picture, [begin, end): all opaque
// or all translucent; the gaps between runs are fully transparent.
struct PixelRun {
  std::uint16_t begin = 0, end = 0;
  bool opaque = false;
};

struct ImageData {
  // A PNG's bytes when the pixels can be decoded (again) from them; empty
  // for pixels given whole, which are kept.
  std::vector<std::uint8_t> png;
  int width = 0, height = 0;
  SDL_Surface* surface = nullptr;  // straight-alpha RGBA32; null until first needed, or after a texture took it
  bool failed = false;             // the PNG did not decode (logged once)

  // What a decoded PNG holds (pixels given whole may change and are not
  // analysed). Kept when the surface is dropped.
  bool analysed = false;
  bool opaque = false;       // every pixel has alpha 255
  Rect visible;              // the bounds of the pixels with alpha > 0
  std::vector<PixelRun> runs;           // the runs of every row, row after row
  std::vector<std::uint32_t> rowRuns;   // row y's runs are runs[rowRuns[y] .. rowRuns[y + 1])
  // The part a texture needs to hold: the visible bounds, widened to whole
  // blocks of packScale x packScale pixels when the picture is an exact
  // whole-number enlargement of a smaller one (every such block one colour).
  // Texel (x, y) of a packed texture is pixel (packed.x + x * packScale,
  // packed.y + y * packScale). A draw the packed texture cannot give exactly
  // unpacks the picture for good (packScale 1, packed the whole picture).
  int packScale = 1;
  Rect packed;

  SDL_Texture* texture = nullptr;  // created on first draw for the active renderer
  SDL_Renderer* textureOwner = nullptr;
  unsigned textureGeneration = 0;
  bool dirty = false;  // the surface changed since the texture was made (glyph atlas pages)
  unsigned version = 0;  // counts changes of the surface's pixels (glyph atlas pages)
  ~ImageData();
};

// The decoded pixels, decoding the PNG if they are not there; null when it
// does not decode.
SDL_Surface* Pixels(ImageData& d);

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
  // How a colour scale is drawn with SDL's blend modes: one pass, or two.
  struct Blend {
    enum Kind { Straight, Add, TwoPass } kind;
    Uint8 r, g, b, a;  // the colour and alpha mods of the pass that adds colour
    // Calls pass(mode, r, g, b, a) once a pass; a straight pass that covers
    // what is under it needs no blending.
    template <typename Pass>
    void Run(bool covers, Pass&& pass) const {
      switch (kind) {
        case Straight: pass(covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, r, g, b, a); break;
        case Add: pass(SDL_BLENDMODE_ADD, r, g, b, Uint8{255}); break;
        case TwoPass:
          pass(SDL_BLENDMODE_BLEND, Uint8{0}, Uint8{0}, Uint8{0}, a);
          pass(SDL_BLENDMODE_ADD, r, g, b, Uint8{255});
          break;
      }
    }
  };
  Blend planBlend(const Color& c) const;
  SDL_Texture* textureFor(ImageData& d);
  void drawTexture(ImageData& d, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, int flip, const Color& c);
  void fillSnapped(int x0, int y0, int x1, int y1, Color c);

  SDL_Renderer* renderer_;
  int width_, height_;
  unsigned generation_;
  bool software_;  // SDL's software renderer
  int drawCalls_ = 0;
};

// One draw of a frame: a picture, or (image invalid) a filled rectangle.
struct DrawCommand {
  Image image;
  DrawOptions opts;  // for a rectangle: x, y in the translation, w, h in the scale
  Rect src;
  unsigned version = 0;  // the picture's ImageData::version when it was drawn
  Rect box;              // the screen pixels it may change (not clipped to the screen)
  bool operator==(const DrawCommand& o) const;
};

// Finds the screen boxes, clipped to the screen and merged into a few, that
// cover every pixel where a frame drawn from `after` may differ from one
// drawn from `before` (both over the same background). Commands left out of
// the longest run the two lists share, in order, change their boxes; a pixel
// under none of those is drawn by the same commands in the same order both
// times. A picture drawn in place of another (an animation's next frame,
// same place, part and colour) changes only the pixels where the two
// pictures differ: those are found once per pair of pictures, in tiles, and
// kept.
class DamageFinder {
 public:
  const std::vector<Rect>& Find(std::span<const DrawCommand> before, std::span<const DrawCommand> after, int width,
                                int height);

 private:
  struct PictureDiff {
    std::weak_ptr<ImageData> a, b;
    std::vector<Rect> tiles;  // in the pictures' pixels
  };
  // The tiles where two decoded pictures of one size differ; null when
  // either has no pixels at hand.
  const std::vector<Rect>* differences(const std::shared_ptr<ImageData>& a, const std::shared_ptr<ImageData>& b);
  void addReplaced(const DrawCommand& before, const DrawCommand& after);

  std::vector<Rect> out_;
  std::vector<std::uint16_t> table_;
  std::vector<PictureDiff> diffs_;  // the most recent pairs, oldest first
  int width_ = 0, height_ = 0;
};

// The screen box a part of a picture drawn by `cmd` may change: the part's
// corners through the transform, snapped, widened by a pixel for the
// rounding of scaled edges, within the command's box.
Rect DestinationOf(const DrawCommand& cmd, Rect part);

// Collects a frame's drawing for a screen and draws it there only when
// asked: the window leaves a frame that equals the one on show undrawn, and
// the software path redraws only the parts that changed (DamageFinder).
class FrameList : public Screen {
 public:
  explicit FrameList(Screen& target) : target_(target) {}

  int Width() const override { return target_.Width(); }
  int Height() const override { return target_.Height(); }
  // Starts a new frame.
  void Clear(Color c) override;
  void DrawImage(const Image& img, const DrawOptions& opts) override;
  void FillRect(double x, double y, double w, double h, Color c) override;
  void DebugPrint(const std::string& text, int x, int y) override;
  // Reading draws what was collected first.
  std::uint32_t ReadPixel(int x, int y) override;
  util::Status SavePNG(const std::string& path) override;

  // True when the frame draws exactly what the last rendered one drew.
  bool SameAsRendered() const;
  // Draws the frame on the target and remembers it as the one on show.
  void Render();
  // The parts of the screen where this frame may differ from the one on
  // show: none when it draws the same, the whole screen when nothing was
  // rendered yet or the background changed. Valid until the next call.
  const std::vector<Rect>& Damage();
  // Clears `on` and draws the commands that may touch `within` (all when
  // null) on it; a screen clipped to `within` then holds that part of the frame.
  void Replay(Screen& on, const Rect* within = nullptr) const;
  // Remembers the frame as the one on show (after Replay).
  void MarkRendered();

 private:
  Screen& target_;
  Color clear_, renderedClear_;
  std::vector<DrawCommand> commands_, rendered_;
  std::vector<Rect> whole_;
  DamageFinder damage_;
  bool anyRendered_ = false;
};

// Destination edges snap to whole pixels so every renderer agrees.
int Snap(double v);

}  // namespace sdl
}  // namespace platform
