// The story scene's cost per update: the state's update plus the drawer's,
// on the shipped prologue (operator new is counted here).
//
//   idle     a line fully shown, waiting for the player (most of a story's time);
//   reading  the whole prologue read at a steady pace: each line revealed, then
//            clicked on, so the backlog grows and new lines are wrapped.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "shipped.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include "game/frame/frame.h"
#include "game/drawer/basic/basic.h"
#include "game/state/basic/basic.h"
#include "platform/input.h"

using bench::newCalls;

namespace {

constexpr int kUpdatesPerLine = 60;  // two seconds a line: revealed, then read

// Built in place, as the scene wrapper holds them.
struct Scene {
  game::state::Basic state;
  std::optional<game::drawer::Basic> drawer;
};

// A new state; the drawer is kept when given, so that its pictures are
// decoded once for the whole benchmark.
std::unique_ptr<Scene> newScene(std::optional<game::drawer::Basic> drawer = std::nullopt) {
  bench::UseShippedGame();
  auto sc = std::make_unique<Scene>();
  sc->state.ID = "prologue";
  game::savedata::Data data;
  data.KnownCharacters = std::vector<std::string>{"rin"};
  if (!sc->state.Load(data)) std::abort();
  if (!drawer) {
    auto d = game::drawer::NewBasic();
    if (!d) std::abort();
    drawer = std::move(*d);
  }
  sc->drawer = std::move(drawer);
  return sc;
}

// Allocations made by the state's update and by the drawer's.
struct News {
  long long state = 0, drawer = 0;
};

void update(Scene& sc, bool click, News* news = nullptr) {
  platform::InputSnapshot in;
  in.left.released = click;
  long long before = newCalls.load();
  if (!sc.state.Update(game::frame::Frame{in, game::settings::Current})) std::abort();
  long long mid = newCalls.load();
  if (!sc.drawer->Update(sc.state)) std::abort();
  if (news) {
    news->state += mid - before;
    news->drawer += newCalls.load() - mid;
  }
}

void report(benchmark::State& state, const News& news) {
  auto n = static_cast<double>(state.iterations());
  state.counters["news_state"] = static_cast<double>(news.state) / n;
  state.counters["news_drawer"] = static_cast<double>(news.drawer) / n;
}

// Halfway through the prologue: 20 lines read, the 21st fully shown.
std::unique_ptr<Scene> idleScene() {
  auto sc = newScene();
  for (int line = 0; line < 20; ++line)
    for (int i = 0; i < kUpdatesPerLine; ++i) update(*sc, i == kUpdatesPerLine - 1);
  for (int i = 0; i < kUpdatesPerLine; ++i) update(*sc, false);
  if (!sc->state.ShouldMessageFullyShown) std::abort();
  return sc;
}

void BM_StoryIdle(benchmark::State& state) {
  auto sc = idleScene();
  News news;
  for (auto _ : state) update(*sc, false, &news);
  report(state, news);
}
BENCHMARK(BM_StoryIdle);

// The drawer's share: its update reading the same idle state.
void BM_StoryIdleDrawerOnly(benchmark::State& state) {
  auto sc = idleScene();
  long long calls = 0;
  for (auto _ : state) {
    long long before = newCalls.load();
    if (!sc->drawer->Update(sc->state)) std::abort();
    calls += newCalls.load() - before;
  }
  state.counters["news_drawer"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoryIdleDrawerOnly);

// Reading from the first line to the goto; a new state (not timed) once the
// prologue is over. One pass first, so that the picture's frames are decoded.
void BM_StoryReading(benchmark::State& state) {
  auto sc = newScene();
  for (int tick = 1; !sc->state.Destination(); ++tick) update(*sc, tick % kUpdatesPerLine == 0);
  sc = newScene(std::move(sc->drawer));
  int tick = 0;
  News news;
  for (auto _ : state) {
    if (sc->state.Destination()) {
      state.PauseTiming();
      sc = newScene(std::move(sc->drawer));
      tick = 0;
      state.ResumeTiming();
    }
    ++tick;
    update(*sc, tick % kUpdatesPerLine == 0, &news);
  }
  report(state, news);
}
BENCHMARK(BM_StoryReading);

}  // namespace
