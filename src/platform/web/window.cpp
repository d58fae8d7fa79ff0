// The window in a web page: the canvas is SDL's window, and the browser
// calls us once per animation frame instead of our own loop sleeping (a page
// must hand control back to the browser). Updates still run 30 times a
// second of wall time; the page's test hook can take the clock instead.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <memory>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/sdl/device.h"
#include "platform/sdl/gamepad.h"
#include "base/log.h"
#include "platform/sdl/present.h"
#include "platform/web/web.h"

namespace platform {
namespace {

struct Loop {
  Game* game = nullptr;
  SDL_Window* window = nullptr;
  std::unique_ptr<sdl::Presenter> present;
  sdl::DeviceState device;
  sdl::Gamepads pads;
  double pending = 1.0;  // run the first update at once
  double last = 0;       // ms, the page's clock
  bool redraw = false;
  bool appliedFullscreen = false;
  bool appliedCursorHidden = false;
  bool manualClock = false;
  bool ended = false;
  int appliedW = 0, appliedH = 0;
};
Loop loop;

void pollEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          loop.redraw = true;
        break;
      case SDL_MOUSEMOTION:
        loop.device.raw.cursorX = ev.motion.x;
        loop.device.raw.cursorY = ev.motion.y;
        loop.present->ToScreen(loop.device.raw.cursorX, loop.device.raw.cursorY);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        loop.device.raw.cursorX = ev.button.x;
        loop.device.raw.cursorY = ev.button.y;
        loop.present->ToScreen(loop.device.raw.cursorX, loop.device.raw.cursorY);
        loop.device.button(ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: loop.device.raw.wheelY += ev.wheel.preciseY; break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) loop.device.key(sdl::keyIndex(ev.key.keysym.sym), true);
        break;
      case SDL_KEYUP: loop.device.key(sdl::keyIndex(ev.key.keysym.sym), false); break;
      default:
        if (loop.pads.Handle(ev)) loop.device.pad(loop.pads.State());
        break;
    }
  }
}

// What the game asked of the window since the last update. The page owns
// the tab's title; the window's size is the canvas's, which the page scales
// to fit at the game's aspect ratio.
void applyWindow() {
  WindowState& ws = Window();
  if (ws.fullscreen != loop.appliedFullscreen) {
    // The browser allows it only inside a click or a key press: SDL keeps
    // the request until the next one.
    SDL_SetWindowFullscreen(loop.window, ws.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    loop.appliedFullscreen = ws.fullscreen;
  }
  if (!ws.fullscreen && (ws.width != loop.appliedW || ws.height != loop.appliedH)) {
    SDL_SetWindowSize(loop.window, ws.width, ws.height);
    loop.appliedW = ws.width;
    loop.appliedH = ws.height;
  }
  if (ws.cursorHidden != loop.appliedCursorHidden) {
    SDL_ShowCursor(ws.cursorHidden ? SDL_DISABLE : SDL_ENABLE);
    loop.appliedCursorHidden = ws.cursorHidden;
  }
  ws.monitorWidth = web::MonitorWidth();
}

// One update and its frame. False once the game has ended.
bool step() {
  if (loop.ended) return false;
  auto [w, h] = loop.game->Layout(Window().width, Window().height);
  auto result = loop.game->Update(loop.device.next(w, h));
  // Under the test's clock sound moves on by one update, as in the headless
  // runner, so a track ends on the same update as there.
  auto* ctx = audio::CurrentContext();
  if (ctx && ctx->OutputKind() == audio::Context::Output::Manual && Window().updatesPerSecond > 0)
    ctx->Advance(ctx->SampleRate() / Window().updatesPerSecond);
  if (!result) {
    loop.ended = true;
    web::Ended(result.error().Text());
    return false;
  }
  if (loop.game->QuitRequested()) {
    loop.ended = true;
    web::Goodbye();
    return false;
  }
  applyWindow();
  loop.present->Show(*loop.game, loop.redraw);
  loop.redraw = false;
  web::AfterUpdate();
  return true;
}

void frame() {
  pollEvents();
  if (loop.manualClock || loop.ended) {
    if (loop.redraw && !loop.ended) {
      loop.present->Show(*loop.game, true);
      loop.redraw = false;
    }
    return;
  }
  const int ups = Window().updatesPerSecond > 0 ? Window().updatesPerSecond : kUpdatesPerSecond;
  double now = emscripten_get_now();
  if (loop.last > 0) loop.pending += (now - loop.last) / 1000.0 * ups;
  loop.last = now;
  if (loop.pending > 5) loop.pending = 5;  // a hidden tab stalls; catch up a little, not forever
  bool updated = false;
  while (loop.pending >= 1) {
    loop.pending -= 1;
    if (!step()) return;
    updated = true;
  }
  if (!updated && loop.redraw) {
    loop.present->Show(*loop.game, true);
    loop.redraw = false;
  }
}

}  // namespace

util::Status RunWindowed(Game& game) {
  // The page's canvas, and the page's keys: SDL must not take keys meant for
  // the browser (reload, its own shortcuts) when the game does not use them.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return util::Failf("failed to init video: {}", SDL_GetError());
  // The page's gamepads (the browser's Gamepad API); the game plays on without.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) util::log::Printf("no gamepads: {}", SDL_GetError());
  WindowState& ws = Window();
  ws.monitorWidth = web::MonitorWidth();
  loop.window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, ws.width, ws.height, 0);
  if (!loop.window) return util::Failf("failed to create window: {}", SDL_GetError());
  TRY_ASSIGN(loop.present, sdl::NewPresenter(loop.window));
  loop.game = &game;
  loop.appliedW = ws.width;
  loop.appliedH = ws.height;
  loop.manualClock = web::TestClock();
  web::Started();
  // Never returns: the browser calls frame() from now on. Whatever main
  // keeps on its stack stays where it is.
  emscripten_set_main_loop(frame, 0, 1);
  return {};
}

namespace web {

bool StepForTest() {
  pollEvents();
  return step();
}

void FreeClock() {
  loop.manualClock = false;
  loop.last = 0;
  loop.pending = 0;
}

}  // namespace web

}  // namespace platform
