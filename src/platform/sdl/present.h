#pragma once
// How the window shows a frame. Two paths: SDL's accelerated renderer (a
// GPU draws every changed frame whole, which costs it next to nothing), and
// our own SoftScreen drawing into the window's surface, where only the parts
// of the screen that changed are drawn and shown. The second is for
// renderers that draw on the processor (Mesa's llvmpipe and softpipe, SDL's
// software renderer): there a whole frame costs about a point of a core
// each, and a mostly still pixel-art screen changes little of it.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/app.h"

namespace platform::sdl {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Draws the game's frame and shows what changed since the last one shown
  // (nothing at all when nothing did). `redraw`: the window lost its
  // picture (exposed, resized) and needs all of it again.
  virtual void Show(Game& game, bool redraw) = 0;
  // From window pixels to the game's screen pixels, for the mouse.
  virtual void ToScreen(int& x, int& y) const {
    (void)x;
    (void)y;
  }
};

// Which path, and why; decided once the renderer SDL gives is known.
struct PathChoice {
  bool software = false;
  std::string why;
};

// `asked`: the RENDERER setting ("software", "gpu", or anything else for the
// choice by the renderer). `rendererName`: SDL's name of the accelerated
// renderer made for the window ("" when none could be made); `glRenderer`:
// the GL implementation's name when that renderer is OpenGL.
PathChoice ChoosePath(const std::string& asked, const std::string& rendererName, const std::string& glRenderer);

// Starts finding out which renderer SDL gives on this display, in a child
// process: where it turns out to draw on the processor, the game never
// makes one itself, and so never loads the GL driver (some 60 MiB of a
// software one's code and buffers). Call before SDL's video starts (the
// child must not share the display connection); where there is no fork,
// NewPresenter tries the renderer itself.
void StartRendererProbe();

// Makes the window's presenter, logging the renderer, the path and why
// ("renderer: ..."). The choice can be forced with RENDERER=software or
// RENDERER=gpu in the environment or .env.
util::Result<std::unique_ptr<Presenter>> NewPresenter(SDL_Window* window);

// The software path on its own (the renderer tests show through it).
std::unique_ptr<Presenter> NewSoftPresenter(SDL_Window* window);

// Where a screen of lw x lh shows in a window of ww x wh: centred, scaled
// to fit, black bars on two sides (as SDL_RenderSetLogicalSize places it).
SDL_Rect Viewport(int lw, int lh, int ww, int wh);

}  // namespace platform::sdl
