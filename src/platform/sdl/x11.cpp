#include "platform/sdl/x11.h"

#include <cstdlib>
#include <cstring>

#include "base/log.h"

#ifdef YORIE_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

#ifdef YORIE_HAVE_X11
namespace {

bool onX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

int onLostDisplay(Display* display) {
  util::log::Printf("lost the connection to the display {}; the game ends", DisplayString(display));
  util::log::Close();
  // Nothing else may run: other threads still use what destructors would
  // free. Every file the game writes is complete at any moment.
  std::_Exit(1);
}

// The window a property of `from` names, or 0.
Window windowProperty(Display* display, Window from, Atom name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  if (XGetWindowProperty(display, from, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    found = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return found;
}

bool listsAtom(Display* display, Window root, Atom list, Atom wanted) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, root, list, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_ATOM && format == 32) {
    auto* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

void LogLostDisplay() {
  if (onX11()) XSetIOErrorHandler(onLostDisplay);
}

bool CanGoFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  Window root = DefaultRootWindow(display);
  // A name left by a manager that has ended is a window that no longer
  // exists: asking it fails, and that error must not end the game.
  XSync(display, False);
  auto previous = XSetErrorHandler(ignoreError);
  // A running manager names a window of its own on the root window, and that
  // window names itself.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Window wm = windowProperty(display, root, check);
  bool can = wm != 0 && windowProperty(display, wm, check) == wm &&
             listsAtom(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                       XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  XSync(display, False);
  XSetErrorHandler(previous);
  return can;
}
#else
void LogLostDisplay() {}
bool CanGoFullscreen(SDL_Window*) { return true; }
#endif

}  // namespace platform::sdl
