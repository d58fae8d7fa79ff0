/*
 * Gets finished frames into the window through one of two presenters and decides which one to use.
 * GpuPresenter draws the whole frame list through an SDL renderer whenever it differs from what is
 * on show. SoftPresenter replays only the damaged boxes into a SoftScreen in memory and copies
 * those boxes into the window surface, or copies the whole frame scaled when the sizes differ.
 * NewPresenter picks between them with ChoosePath, from RENDERER and the renderer's names; on Unix
 * those names can come from a child that StartRendererProbe forks and finishProbe reads.
 */
#include "platform/sdl/present.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__unix__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
// Defined only on Unix-like systems, where fork, pipe and poll exist; elsewhere StartRendererProbe
// does nothing and finishProbe always answers nothing.
#define YORIE_RENDERER_PROBE 1
#endif

#include "base/log.h"
#include "platform/headless/soft_screen.h"
#include "platform/sdl/renderer.h"

namespace platform::sdl {
namespace {

// SDL's accelerated renderer: every changed frame is drawn whole.
class GpuPresenter : public Presenter {
 public:
  // logicalW_ and logicalH_ start at 0, so the first Show with a real layout size sets both the
  // renderer's logical size and the screen's, and then presents.
  explicit GpuPresenter(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window), renderer_(renderer), screen_(renderer, 1, 1), frame_(screen_) {}
  ~GpuPresenter() override { SDL_DestroyRenderer(renderer_); }

  void Show(Game& game, bool redraw) override {
    int outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &outW, &outH);
    auto [lw, lh] = game.Layout(outW, outH);
    if (lw != logicalW_ || lh != logicalH_) {
      SDL_RenderSetLogicalSize(renderer_, lw, lh);
      screen_.SetSize(lw, lh);
      logicalW_ = lw;
      logicalH_ = lh;
      redraw = true;
    }
    frame_.Clear(Color::Black());
    game.Draw(frame_);
    // A frame equal to the one on show (a still scene) is not drawn again.
    if (redraw || !frame_.SameAsRendered()) {
      frame_.Render();
      SDL_RenderPresent(renderer_);
    }
  }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  RendererScreen screen_;
  FrameList frame_;
  int logicalW_ = 0, logicalH_ = 0;
};

// Our own screen in memory, drawn only where the draw list changed, copied
// to the window's surface and shown part by part.
class SoftPresenter : public Presenter {
 public:
  explicit SoftPresenter(SDL_Window* window) : window_(window), report_(std::getenv("YORIE_PERF") != nullptr) {}
  ~SoftPresenter() override {
    frame_.reset();
    if (scaled_) SDL_FreeSurface(scaled_);
  }

  void Show(Game& game, bool redraw) override {
    int outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &outW, &outH);
    auto [lw, lh] = game.Layout(outW, outH);
    // Any change of layout size replaces the screen and the frame list together; the old list goes
    // first because it was built on the old screen.
    if (!screen_ || screen_->Width() != lw || screen_->Height() != lh) {
      frame_.reset();
      screen_ = std::make_unique<headless::SoftScreen>(lw, lh);
      frame_ = std::make_unique<FrameList>(*screen_);
      redraw = true;
    }
    frame_->Clear(Color::Black());
    game.Draw(*frame_);

    // SDL may replace the window surface on a resize, so it is fetched every frame; a new pointer
    // or a new size forces a full redraw.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
      if (!warned_) util::log::Printf("the window has no surface to draw on: {}", SDL_GetError());
      warned_ = true;
      return;
    }
    if (surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_) {
      surface_ = surface;
      surfaceW_ = surface->w;
      surfaceH_ = surface->h;
      redraw = true;
    }
    const Rect whole{0, 0, lw, lh};
    // On a redraw the list is a single box covering the whole screen instead of the damage.
    const std::vector<Rect>& parts = redraw ? wholeList_.assign(1, whole), wholeList_ : frame_->Damage();
    if (report_) count(parts, lw, lh);
    if (parts.empty()) return;  // nothing changed: nothing to draw or show
    // Each box is replayed with the screen clipped to it, so pixels outside the box keep the last
    // frame's values.
    for (const Rect& r : parts) {
      screen_->SetClip(r);
      frame_->Replay(*screen_, &r);
    }
    screen_->ResetClip();
    frame_->MarkRendered();

    // A surface that must be locked is locked first; if locking fails, the frame is drawn in
    // memory but not shown.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (surface->w == lw && surface->h == lh) {
      shown_.clear();
      for (const Rect& r : parts) {
        copy(surface, r);
        shown_.push_back({r.x, r.y, r.w, r.h});
      }
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
    } else {
      copyScaled(surface);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      SDL_UpdateWindowSurface(window_);
    }
  }

  // For bench/perf.py (YORIE_PERF): what was drawn, every five seconds.
  void count(const std::vector<Rect>& parts, int lw, int lh) {
    // The last figure printed is the mean share of the screen per shown frame. Example: two shown
    // 1920 x 1080 frames, each with one 192 x 108 part, give 1.0%.
    ++frames_;
    if (!parts.empty()) ++shownFrames_;
    partsShown_ += parts.size();
    for (const Rect& r : parts) pixels_ += std::int64_t(r.w) * r.h;
    const Uint64 now = SDL_GetTicks64();
    if (since_ == 0) since_ = now;
    if (now - since_ < 5000) return;
    std::fprintf(stderr, "perf: %lld of %lld frames shown, %.1f parts each, %.1f%% of the screen a frame shown\n",
                 static_cast<long long>(shownFrames_), static_cast<long long>(frames_),
                 shownFrames_ ? double(partsShown_) / shownFrames_ : 0.0,
                 shownFrames_ ? 100.0 * double(pixels_) / shownFrames_ / (double(lw) * lh) : 0.0);
    frames_ = shownFrames_ = partsShown_ = pixels_ = 0;
    since_ = now;
  }

  // Maps window coordinates to screen coordinates only when the window is scaled. Example: a 960 x
  // 540 screen in a 1920 x 1200 window has the viewport {0, 60, 1920, 1080}, so (960, 600) becomes
  // (480, 270), and points in the bars fall outside the screen.
  void ToScreen(int& x, int& y) const override {
    if (!screen_ || (surfaceW_ == screen_->Width() && surfaceH_ == screen_->Height()) || surfaceW_ <= 0) return;
    SDL_Rect v = Viewport(screen_->Width(), screen_->Height(), surfaceW_, surfaceH_);
    if (v.w <= 0 || v.h <= 0) return;
    x = static_cast<int>(std::floor(double(x - v.x) * screen_->Width() / v.w));
    y = static_cast<int>(std::floor(double(y - v.y) * screen_->Height() / v.h));
  }

 private:
  // The part r of our RGBA bytes into the window's pixel format.
  void copy(SDL_Surface* surface, const Rect& r) {
    const std::size_t stride = static_cast<std::size_t>(screen_->Width()) * 4;
    const std::uint8_t* from = screen_->Bytes().data() + r.y * stride + static_cast<std::size_t>(r.x) * 4;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * 4;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
      // The usual X11 and Windows surface: 0xAARRGGBB words, opaque.
      for (int y = 0; y < r.h; ++y) {
        const std::uint8_t* s = from + y * stride;
        auto* d = reinterpret_cast<std::uint32_t*>(to + y * surface->pitch);
        for (int x = 0; x < r.w; ++x, s += 4)
          d[x] = 0xff000000u | std::uint32_t(s[0]) << 16 | std::uint32_t(s[1]) << 8 | s[2];
      }
      return;
    }
    // Any other window format goes through SDL_ConvertPixels from RGBA32, which is the R, G, B, A
    // byte order the fast loop above reads.
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGBA32, from, static_cast<int>(stride), format, to, surface->pitch);
  }

  // The whole frame, scaled to fit a window of another size (full screen on
  // a monitor of another resolution), nearest pixel, black around it.
  void copyScaled(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const int lw = screen_->Width(), lh = screen_->Height();
    SDL_Rect v = Viewport(lw, lh, surface->w, surface->h);
    if (v.w <= 0 || v.h <= 0) return;
    // The scratch surface is kept across frames and remade only when the viewport size changes; if
    // making it fails, the window stays black.
    if (!scaled_ || scaled_->w != v.w || scaled_->h != v.h) {
      if (scaled_) SDL_FreeSurface(scaled_);
      scaled_ = SDL_CreateRGBSurfaceWithFormat(0, v.w, v.h, 32, SDL_PIXELFORMAT_RGBA32);
      if (!scaled_) return;
    }
    const std::uint8_t* src = screen_->Bytes().data();
    for (int y = 0; y < v.h; ++y) {
      // Centre sampling: output row y reads source row (2y + 1) * lh / (2 * v.h), which stays
      // below lh. Example: with lh = 540 and v.h = 1080, output rows 0 and 1 read source row 0,
      // and rows 2 and 3 read row 1.
      const std::uint8_t* row = src + static_cast<std::size_t>((2 * y + 1) * lh / (2 * v.h)) * lw * 4;
      auto* d = static_cast<std::uint8_t*>(scaled_->pixels) + y * scaled_->pitch;
      for (int x = 0; x < v.w; ++x) std::memcpy(d + x * 4, row + static_cast<std::size_t>((2 * x + 1) * lw / (2 * v.w)) * 4, 4);
    }
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + v.y * surface->pitch + v.x * surface->format->BytesPerPixel;
    SDL_ConvertPixels(v.w, v.h, SDL_PIXELFORMAT_RGBA32, scaled_->pixels, scaled_->pitch, surface->format->format, to,
                      surface->pitch);
  }

 private:
  SDL_Window* window_;
  std::unique_ptr<headless::SoftScreen> screen_;
  std::unique_ptr<FrameList> frame_;
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  SDL_Surface* scaled_ = nullptr;
  std::vector<Rect> wholeList_;
  std::vector<SDL_Rect> shown_;
  bool warned_ = false;
  bool report_;
  std::int64_t frames_ = 0, shownFrames_ = 0, partsShown_ = 0, pixels_ = 0;
  Uint64 since_ = 0;
};

bool contains(const std::string& text, const char* word) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(word) != std::string::npos;
}

// The name of the GL implementation behind the current context.
std::string glRendererName() {
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = get ? get(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's name of the renderer and, for OpenGL, the GL implementation's.
struct RendererNames {
  std::string name, gl;
};

// gl is filled only when SDL's renderer name begins with opengl; an empty name means there was no
// renderer or no info about it.
RendererNames namesOf(SDL_Renderer* renderer) {
  RendererNames out;
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    out.name = info.name;
    if (out.name.starts_with("opengl")) out.gl = glRendererName();
  }
  return out;
}

#ifdef YORIE_RENDERER_PROBE
struct Probe {
  pid_t pid = -1;
  int fd = -1;
} probe;

// The child's answer: "NAME\nGL" (NAME empty when no accelerated renderer
// could be made); nothing when there is no child or it does not answer in
// time (it is then ended).
std::optional<RendererNames> finishProbe() {
  if (probe.pid < 0) return std::nullopt;
  std::string text;
  bool done = false;
  // The child gets five seconds in total for its whole answer, however many reads that takes; each
  // poll waits only for the time that is left.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{probe.fd, POLLIN, 0};
    // Running out of time or a poll error leaves done false, so the child is killed and its answer
    // dropped.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[256];
    ssize_t n = read(probe.fd, buf, sizeof buf);
    // An interrupted read is retried; end of file, which comes once the child exits, is the only
    // way done becomes true.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      done = n == 0;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  close(probe.fd);
  if (!done) kill(probe.pid, SIGKILL);
  int status = 0;
  while (waitpid(probe.pid, &status, 0) < 0 && errno == EINTR) {
  }
  probe = {};
  auto nl = text.find('\n');
  // Example: "opengl\nSome GL" gives the name opengl and the gl name Some GL; a bare "\n" gives an
  // empty name, which NewPresenter treats as no answer.
  if (!done || nl == std::string::npos) return std::nullopt;
  return RendererNames{text.substr(0, nl), text.substr(nl + 1)};
}
#else
std::optional<RendererNames> finishProbe() { return std::nullopt; }
#endif

}  // namespace

// A RENDERER of software or gpu fixes the path without any names, so no child is started; a failed
// pipe or fork also leaves no probe.
void StartRendererProbe() {
#ifdef YORIE_RENDERER_PROBE
  const char* asked = std::getenv("RENDERER");
  if (asked && (std::string_view(asked) == "software" || std::string_view(asked) == "gpu")) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    // The child: make a hidden window's renderer, say which, and end
    // without running anything of the game's (no log line, no flush).
    close(fds[0]);
    RendererNames names;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
      names = namesOf(w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr);
    }
    const std::string text = names.name + "\n" + names.gl;
    for (std::size_t at = 0; at < text.size();) {
      ssize_t n = write(fds[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  // The parent keeps only the read end, so the child's exit alone gives finishProbe its end of
  // file.
  close(fds[1]);
  probe = {pid, fds[0]};
#endif
}

std::unique_ptr<Presenter> NewSoftPresenter(SDL_Window* window) {
  // Where the system shows a window's pixels directly (X11's shared memory
  // images, Windows' bitmaps), SDL would otherwise show them through a
  // texture of a renderer of its own. Elsewhere (Wayland) that texture is
  // the only way SDL has.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view d = driver ? driver : "";
  if (d == "x11" || d == "windows" || d == "offscreen") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return std::make_unique<SoftPresenter>(window);
}

SDL_Rect Viewport(int lw, int lh, int ww, int wh) {
  if (lw <= 0 || lh <= 0 || ww <= 0 || wh <= 0) return {0, 0, 0, 0};
  const double want = double(lw) / lh, real = double(ww) / wh;
  if (std::abs(want - real) < 0.0001) return {0, 0, ww, wh};
  // Example: a 1920 x 1080 screen in a 1280 x 1024 window is wider than the window, so h =
  // floor(1080 * 1280 / 1920) = 720 and the result is {0, 152, 1280, 720}.
  if (want > real) {
    int h = static_cast<int>(std::floor(lh * (double(ww) / lw)));
    return {0, (wh - h) / 2, ww, h};
  }
  int w = static_cast<int>(std::floor(lw * (double(wh) / lh)));
  return {(ww - w) / 2, 0, w, wh};
}

// RENDERER=software always wins. With no accelerated renderer, software is used unless gpu was
// asked for, and gpu asked for keeps the renderer even on a processor rasteriser. Otherwise a
// processor rasteriser picks software.
PathChoice ChoosePath(const std::string& asked, const std::string& rendererName, const std::string& glRenderer) {
  if (asked == "software") return {true, "asked for by RENDERER=software"};
  if (rendererName.empty())
    return {asked != "gpu", asked == "gpu" ? "asked for by RENDERER=gpu, but there is no accelerated renderer: "
                                             "SDL's software renderer draws"
                                           : "there is no accelerated renderer"};
  // Mesa's rasterisers on the processor, and SDL's own.
  const bool onProcessor = rendererName == "software" || contains(glRenderer, "llvmpipe") ||
                           contains(glRenderer, "softpipe") || contains(glRenderer, "swrast") ||
                           contains(glRenderer, "software rasterizer");
  if (asked == "gpu") return {false, "asked for by RENDERER=gpu"};
  if (onProcessor) return {true, "the renderer draws on the processor"};
  return {false, "the renderer draws on a GPU"};
}

util::Result<std::unique_ptr<Presenter>> NewPresenter(SDL_Window* window) {
  const char* env = std::getenv("RENDERER");
  const std::string asked = env ? env : "";
  SDL_Renderer* renderer = nullptr;
  RendererNames names;
  std::string how;
  // A probe answer with a name is used as it is, and no renderer is made yet; otherwise, unless
  // software was asked for, a renderer is made on the window so it can be named.
  if (auto probed = finishProbe(); probed && !probed->name.empty()) {
    names = *probed;
    how = " (tried in a child process)";
  } else if (asked != "software") {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    names = namesOf(renderer);
  }
  const PathChoice choice = ChoosePath(asked, names.name, names.gl);
  const std::string what =
      (names.name.empty() ? "none" : names.gl.empty() ? names.name : names.name + ", " + names.gl) + how;
  // A renderer made only for naming is destroyed here, since SDL does not let a window use its
  // surface and a renderer together.
  if (choice.software) {
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    util::log::Printf("renderer: {}, presenting with damage from our own software screen: {}", what, choice.why);
    auto soft = NewSoftPresenter(window);
    // If there is still no surface, the soft presenter is dropped and the renderer path below runs
    // instead.
    if (SDL_GetWindowSurface(window)) return soft;
    util::log::Printf("the window has no surface to draw on ({}): presenting with the renderer after all",
                      SDL_GetError());
  }
  // Reuses a renderer already made, or else tries an accelerated one with vsync and then SDL's
  // software renderer; only if all of these fail is an error returned.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return util::Failf("failed to create renderer: {}", SDL_GetError());
  util::log::Printf("renderer: {}, presenting with the renderer: {}", what, choice.why);
  return std::unique_ptr<Presenter>(std::make_unique<GpuPresenter>(window, renderer));
}

}  // namespace platform::sdl
