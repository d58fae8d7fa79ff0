#pragma once
// What the window needs from the X server beyond SDL. Kept apart: Xlib's
// headers define names (Status, None, Bool) that clash with ours.
#include <SDL.h>

namespace platform::sdl {

// Xlib ends the process with a message on standard error only when the
// connection to the X server breaks (the server stopped, the session
// ended). From now on that logs a line first. Nothing on other drivers.
void LogLostDisplay();

// Whether the window's display has a window manager that can make a window
// full screen. False on X11 without one, where SDL's full screen would leave
// the window as it was while SDL draws and maps clicks for the whole screen.
// True on other drivers.
bool CanGoFullscreen(SDL_Window* window);

}  // namespace platform::sdl
