// The night state's cost, on the shipped night 1 (operator new is counted here).
//
//   load     night1.csv and nightmisc.csv read, parsed and their labels indexed
//            (the scripter's Load), and the state's first Load around it;
//   playing  the whole night played as the scene wrapper drives it (Load,
//            Update, Save), replies clicked once each line is fully shown;
//   visible  a line fully shown with its replies drifting (most of a night);
//   save     the share of Save (scolds and backlog into the save data),
//            midway through the night.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "shipped.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "game/frame/frame.h"
#include "game/script/script.h"
#include "game/scripter/night/night.h"
#include "game/state/night/night.h"
#include "platform/input.h"

using bench::newCalls;

namespace {

using game::state::WhisperStatus;

game::savedata::Data nightData() {
  game::savedata::Data d;
  d.Progress = {"night", "1"};
  return d;
}

struct Night {
  game::state::Night state;
  game::savedata::Data data = nightData();
  int tick = 0;
};

std::unique_ptr<Night> newNight() {
  bench::UseShippedGame();
  auto n = std::make_unique<Night>();
  if (!n->state.Load(n->data)) std::abort();
  return n;
}

// One update as the scene runs it (Load, then Update; the state writes its
// scolds and backlog out only when a slot is saved), played by the night
// player.
void update(Night& n) {
  auto& s = n.state;
  ++n.tick;
  const platform::InputSnapshot in = bench::NightPlayerInput(s, n.tick);
  if (!s.Load(n.data)) std::abort();
  if (!s.Update(game::frame::Frame{in, game::settings::Current})) std::abort();
}

void BM_NightScripterLoad(benchmark::State& state) {
  bench::UseShippedGame();
  long long calls = 0;
  for (auto _ : state) {
    game::scripter::Night s;
    s.ID = 1;
    s.Lang = "en";
    s.Loader = std::make_shared<game::script::NightCsvLoader>();
    long long before = newCalls.load();
    if (!s.Load()) std::abort();
    calls += newCalls.load() - before;
    benchmark::DoNotOptimize(s);
  }
  state.counters["news"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NightScripterLoad);

void BM_NightStateFirstLoad(benchmark::State& state) {
  bench::UseShippedGame();
  auto data = nightData();
  for (auto _ : state) {
    game::state::Night s;
    if (!s.Load(data)) std::abort();
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_NightStateFirstLoad);

// From the card to the goto, over and over (a new night, not timed, after each).
void BM_NightPlaying(benchmark::State& state) {
  auto n = newNight();
  long long calls = 0, updates = 0;
  for (auto _ : state) {
    if (n->state.Destination) {
      state.PauseTiming();
      n = newNight();
      state.ResumeTiming();
    }
    long long before = newCalls.load();
    update(*n);
    calls += newCalls.load() - before;
    ++updates;
  }
  state.counters["news"] = static_cast<double>(calls) / static_cast<double>(updates);
}
BENCHMARK(BM_NightPlaying);

// Skit 1's third remark: fully shown, three replies drifting.
std::unique_ptr<Night> visibleNight() {
  auto n = newNight();
  for (int i = 0; i < 20000; ++i) {
    update(*n);
    const auto& s = n->state;
    if (!s.IsIntro && s.Scripter.Candidates.size() == 2 && s.Scripter.AnswerCount == 2 &&
        s.Whisper.Status == WhisperStatus::FullyVisible)
      return n;
  }
  std::abort();
}

void BM_NightVisible(benchmark::State& state) {
  auto n = visibleNight();
  // Held here: the same update again and again, the stage's clock stopped.
  const auto frozen = n->state;
  long long calls = 0, updates = 0;
  for (auto _ : state) {
    if (updates % 20 == 0) {
      state.PauseTiming();
      n->state = frozen;
      state.ResumeTiming();
    }
    long long before = newCalls.load();
    update(*n);
    calls += newCalls.load() - before;
    ++updates;
  }
  state.counters["news"] = static_cast<double>(calls) / static_cast<double>(updates);
}
BENCHMARK(BM_NightVisible);

// What a slot save asks of the state: its scolds and backlog as keys.
void BM_NightSave(benchmark::State& state) {
  auto n = visibleNight();
  for (auto _ : state) n->state.Save(n->data);
  state.counters["backlog"] = static_cast<double>(n->state.Scripter.Backlog.size());
}
BENCHMARK(BM_NightSave);

}  // namespace
