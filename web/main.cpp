// The game's entry point in a web page: the desktop's (src/main.cpp) with the
// page's storage as the current folder, a goodbye card on quitting, and, when
// the browser test opened the page, the event lines the desktop runner prints.
#include <emscripten.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/log.h"
#include "game/scene/game.h"
#include "game/scene/night.h"
#include "game/startup.h"
#include "game/util/random.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/web/web.h"

namespace {

long long tick = 0;
game::scene::Game* running = nullptr;

// Counts updates the way the desktop runner does (the first is tick 1).
class Counted : public platform::Game {
 public:
  explicit Counted(game::scene::Game& g) : g_(g) {}
  util::Status Update(const platform::InputSnapshot& input) override {
    ++tick;
    return g_.Update(input);
  }
  void Draw(platform::Screen& s) override { g_.Draw(s); }
  std::pair<int, int> Layout(int w, int h) override { return g_.Layout(w, h); }
  bool QuitRequested() const override { return g_.QuitRequested(); }

 private:
  game::scene::Game& g_;
};

void event(const std::string& e) { std::printf("tick %lld %s\n", tick, e.c_str()); }

}  // namespace

// Where a night's reply can be clicked now, as x * 65536 + y, or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int yorie_test_reply_point(const char* id) {
  auto* sm = running ? running->SceneManager.get() : nullptr;
  auto* night = sm ? dynamic_cast<game::scene::Night*>(sm->Current()) : nullptr;
  auto at = night ? night->ReplyPoint(id) : std::nullopt;
  return at ? at->first * 65536 + at->second : -1;
}

// Updates run so far (the browser test measures the page's own clock).
extern "C" EMSCRIPTEN_KEEPALIVE int yorie_test_ticks() { return static_cast<int>(tick); }

int main() {
  // The page mounted its storage here and filled it before main.
  if (::chdir("/yorie") != 0) std::perror("/yorie");
  const bool test = platform::web::TestClock();
  if (test) {
    // As the desktop runner: the same random numbers, and sound that moves
    // on by updates, not by the wall clock.
    util::SeedRandom(1);
    platform::audio::NewManualContext(platform::audio::kSampleRate);
  }
  if (auto st = game::StartUp(); !st) util::log::Fatal(st.error().Text());
  // A fault in the game ends it (the log has what happened); the page says
  // so instead of the runtime's abort.
  util::SetExitHook([](int) {
    util::log::Close();
    platform::web::Ended("a fault (main.log has the details)");
    // Back to the browser without running anything more of the game
    // ("unwind" is the runtime's own word for that).
    EM_ASM({ throw 'unwind'; });
    __builtin_unreachable();
  });
  // Lives for the page: the browser calls the loop long after main returns.
  static game::scene::Game game;
  static Counted counted(game);
  running = &game;
  if (platform::web::PrintEvents()) {
    platform::SetEventListener(event);
    game.OnSceneManagerCreated = [](game::scene::SceneManager& sm) {
      sm.OnSceneChanged = [](const std::string& name, const std::string& id) { event("scene " + name + " " + id); };
    };
  }
  auto result = platform::RunWindowed(counted);
  if (!result) util::log::Fatal(result.error().Text());
  return 0;
}
