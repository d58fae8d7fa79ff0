#include <emscripten.h>

#include "platform/web/web.h"

// The page's side is in web/index.html (window.yorie).
EM_JS(int, yorie_page_monitor_width, (), { return window.yorie ? window.yorie.monitorWidth() | 0 : 1920; });
EM_JS(int, yorie_page_test_clock, (), { return (window.yorie && window.yorie.testClock) ? 1 : 0; });
EM_JS(int, yorie_page_events, (), { return (window.yorie && window.yorie.events) ? 1 : 0; });
EM_JS(void, yorie_page_started, (), { if (window.yorie) window.yorie.started(); });
EM_JS(void, yorie_page_ended, (const char* why), { if (window.yorie) window.yorie.ended(UTF8ToString(why)); });
EM_JS(void, yorie_page_persist, (int now), { if (window.yorie) window.yorie.persist(now); });
EM_JS(void, yorie_page_first_frame, (), { if (window.yorie) window.yorie.firstFrame(); });
EM_JS(void, yorie_page_goodbye, (), { if (window.yorie) window.yorie.goodbye(); });

namespace platform::web {
namespace {
int updates = 0;
}

int MonitorWidth() { return yorie_page_monitor_width(); }
bool TestClock() { return yorie_page_test_clock() != 0; }
bool PrintEvents() { return yorie_page_events() != 0; }
void Started() { yorie_page_started(); }
void Ended(const std::string& why) {
  emscripten_cancel_main_loop();
  yorie_page_ended(why.c_str());
}
// Once a second is enough: a slot is saved by a click, and the page also
// persists when it is hidden or closed.
void AfterUpdate() {
  if (++updates == 1) yorie_page_first_frame();
  if (updates % 30 == 0) yorie_page_persist(0);
}
void Goodbye() {
  emscripten_cancel_main_loop();
  yorie_page_goodbye();
}

}  // namespace platform::web

// The test's clock (web/test): one update, with the DOM events dispatched
// before it.
extern "C" EMSCRIPTEN_KEEPALIVE int yorie_test_step() { return platform::web::StepForTest() ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE void yorie_test_free_clock() { platform::web::FreeClock(); }
