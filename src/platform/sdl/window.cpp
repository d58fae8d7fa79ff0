// The real window: fixed 30 updates per second, a frame drawn and shown
// after each update (or when the window needs it), through SDL's accelerated
// renderer or our own software screen (see present.h).
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>
#include <thread>

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/app.h"
#include "platform/input.h"
#include "platform/sdl/device.h"
#include "platform/sdl/gamepad.h"
#include "base/log.h"
#include "platform/sdl/present.h"
#include "platform/sdl/x11.h"
#include "platform/text.h"

namespace platform {
namespace {

// SDL falls back to a driver that shows nothing when no display answers:
// the game would run on unseen and say nothing. One asked for by name
// (SDL_VIDEODRIVER) is taken as meant.
util::Status checkDisplay() {
  std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "offscreen" && driver != "dummy") return {};
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && std::string_view(asked).find(driver) != std::string_view::npos) return {};
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland))
    return util::Fail("failed to open the window: no display to show it on (DISPLAY is not set)");
  return util::Failf("failed to open the window: the display {} does not answer", x && *x ? x : wayland);
}

// Full screen without a window manager: a window without borders that
// covers its display. Without a manager the X server places and sizes it as
// asked, so what SDL draws and where it maps clicks match what is shown.
void coverDisplay(SDL_Window* window) {
  int idx = SDL_GetWindowDisplayIndex(window);
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(idx < 0 ? 0 : idx, &bounds) != 0) return;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
}

// Reads SDL's queued events into the device state; false when the window
// was closed. `redraw` is set when the window lost its picture.
bool pollEvents(sdl::DeviceState& device, sdl::Gamepads& pads, sdl::Presenter& present, bool& redraw) {
  bool running = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: running = false; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          redraw = true;
        break;
      case SDL_MOUSEMOTION:
        device.raw.cursorX = ev.motion.x;
        device.raw.cursorY = ev.motion.y;
        present.ToScreen(device.raw.cursorX, device.raw.cursorY);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        device.raw.cursorX = ev.button.x;
        device.raw.cursorY = ev.button.y;
        present.ToScreen(device.raw.cursorX, device.raw.cursorY);
        device.button(ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: device.raw.wheelY += ev.wheel.preciseY; break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) device.key(sdl::keyIndex(ev.key.keysym.sym), true);
        break;
      case SDL_KEYUP: device.key(sdl::keyIndex(ev.key.keysym.sym), false); break;
      default:
        if (pads.Handle(ev)) device.pad(pads.State());
        break;
    }
  }
  return running;
}

// What the window shows of the game's WindowState, changed only when the
// game asks for something else.
struct AppliedWindow {
  std::string title;
  int width = 0, height = 0;
  bool fullscreen = false;
  bool covering = false;      // full screen made by hand: no window manager to ask
  int recentre = 0;           // updates in which a new window size is also centred
  bool cursorHidden = false;  // SDL starts with the pointer shown
};

void applyWindowState(SDL_Window* window, WindowState& ws, AppliedWindow& applied) {
  if (ws.title != applied.title) {
    SDL_SetWindowTitle(window, ws.title.c_str());
    applied.title = ws.title;
  }
  if (ws.fullscreen != applied.fullscreen) {
    if (ws.fullscreen) {
      applied.covering = !sdl::CanGoFullscreen(window);
      if (applied.covering)
        coverDisplay(window);
      else
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      if (applied.covering) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        // Back to the size the game asks for (below), centred. It settles
        // over two updates: the resolution follows the switch one update late.
        applied.width = applied.height = -1;
        applied.recentre = 2;
      } else {
        SDL_SetWindowFullscreen(window, 0);
      }
      applied.covering = false;
    }
    applied.fullscreen = ws.fullscreen;
  }
  if (!ws.fullscreen && (ws.width != applied.width || ws.height != applied.height)) {
    SDL_SetWindowSize(window, ws.width, ws.height);
    if (applied.recentre > 0) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    applied.width = ws.width;
    applied.height = ws.height;
  }
  if (applied.recentre > 0) --applied.recentre;
  int idx = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(idx < 0 ? 0 : idx, &mode) == 0) ws.monitorWidth = mode.w;
  if (ws.cursorHidden != applied.cursorHidden) {
    SDL_ShowCursor(ws.cursorHidden ? SDL_DISABLE : SDL_ENABLE);
    applied.cursorHidden = ws.cursorHidden;
  }
}

// For bench/perf.py: when the first frame was shown, on the monotonic clock,
// and the processor time spent until then.
void reportFirstFrame() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
  std::fprintf(stderr, "perf: first frame %lld cpu %.1f ms\n", static_cast<long long>(ns.count()),
               1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
}

// The updates due (`pending` whole ones), each with the next input; false
// once an update fails (its error in `result`) or the game quits. `sinceTrim`
// counts updates since the heap was last trimmed.
bool runDueUpdates(Game& game, sdl::DeviceState& device, double& pending, int ups, util::Status& result,
                   [[maybe_unused]] int& sinceTrim) {
  while (pending >= 1) {
    pending -= 1;
    auto [w, h] = game.Layout(Window().width, Window().height);
    result = game.Update(device.next(w, h));
#ifdef __GLIBC__
    // Start-up and scene changes leave freed memory scattered in the heap;
    // hand its whole pages back now and then (under a millisecond).
    if (++sinceTrim >= 10 * ups) {
      malloc_trim(0);
      sinceTrim = 0;
    }
#endif
    if (!result || game.QuitRequested()) return false;
  }
  return true;
}

struct WindowCloser {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

}  // namespace

util::Status RunWindowed(Game& game) {
#ifdef __GLIBC__
  // Pictures and textures are large blocks made and freed scene by scene.
  // glibc raises its mmap threshold after such a block is freed, and later
  // ones land in the heap, where freeing them rarely gives memory back; a
  // fixed threshold keeps them mapped on their own.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // Before anything else starts: the probe forks.
  sdl::StartRendererProbe();
  // The first screen needs the embedded face, which takes a few milliseconds
  // to open; starting the renderer takes longer still, so both happen at once.
  std::thread unpackFace([] { (void)EmbeddedFace(); });
  struct Joiner {
    std::thread& t;
    ~Joiner() { t.join(); }
  } joinFace{unpackFace};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return util::Failf("failed to init video: {}", SDL_GetError());
  if (auto st = checkDisplay(); !st) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return st;
  }
  sdl::LogLostDisplay();
  // Gamepads are a comfort: without them the game plays on as before.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) util::log::Printf("no gamepads: {}", SDL_GetError());
  WindowState& ws = Window();
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) ws.monitorWidth = mode.w;

  // Closed after the presenter (declared below it), as the presenter draws into it.
  std::unique_ptr<SDL_Window, WindowCloser> window(SDL_CreateWindow(ws.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                                    SDL_WINDOWPOS_CENTERED, ws.width, ws.height,
                                                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return util::Failf("failed to create window: {}", SDL_GetError());
  TRY_ASSIGN(std::unique_ptr<sdl::Presenter> presenter, sdl::NewPresenter(window.get()));
  sdl::Presenter& present = *presenter;

  AppliedWindow applied{ws.title, ws.width, ws.height};
  sdl::DeviceState device;
  sdl::Gamepads pads;  // closed before SDL quits
  util::Status result;

  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double pending = 1.0;  // run the first update at once
  bool redraw = false;   // the window lost its picture (exposed, resized) and needs it again
  bool reportFirst = std::getenv("YORIE_PERF") != nullptr;
  bool firstFrame = true;
  int sinceTrim = 0;
  while (pollEvents(device, pads, present, redraw)) {
    const int ups = ws.updatesPerSecond > 0 ? ws.updatesPerSecond : kUpdatesPerSecond;
    Uint64 now = SDL_GetPerformanceCounter();
    pending += static_cast<double>(now - last) / static_cast<double>(freq) * ups;
    last = now;
    if (pending > 5) pending = 5;  // after a stall, catch up a little, not forever
    const bool updated = pending >= 1;
    if (!runDueUpdates(game, device, pending, ups, result, sinceTrim)) break;
    if (updated) applyWindowState(window.get(), ws, applied);

    // The picture changes only with an update: drawing between updates would
    // show the same frame again at the cost of a whole redraw.
    if (updated || redraw) {
      present.Show(game, redraw);
      redraw = false;
      if (reportFirst) reportFirstFrame();
      reportFirst = false;
#ifdef __GLIBC__
      if (firstFrame) malloc_trim(0);  // what start-up freed
#endif
      firstFrame = false;
    }

    // Sleep until the next update is due. Input that arrives meanwhile waits
    // in SDL's queue; it is read just before that update.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
    double wait = (1 - pending) / ups - spent;
    if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000)));
  }
  return result;
}

}  // namespace platform
