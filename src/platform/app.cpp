/*
 * Keeps one process-wide WindowState: each setter only records a value in it, and Window() hands
 * the same object to the backend, which applies them and fills monitorWidth.
 */
#include "platform/app.h"

namespace platform {
namespace {
WindowState window;
}

WindowState& Window() { return window; }
void SetWindowTitle(const std::string& title) { window.title = title; }
void SetWindowSize(int width, int height) {
  window.width = width;
  window.height = height;
}
void SetFullscreen(bool on) { window.fullscreen = on; }
bool IsFullscreen() { return window.fullscreen; }
void SetCursorHidden(bool hidden) { window.cursorHidden = hidden; }
void SetUpdatesPerSecond(int tps) { window.updatesPerSecond = tps; }
int MonitorWidth() { return window.monitorWidth; }

}  // namespace platform
