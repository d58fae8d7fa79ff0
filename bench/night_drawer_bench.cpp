// The night drawer's cost on the shipped night 1 at 1920x1080 (operator new
// is counted here).
//
//   draw     one frame drawn into the headless SoftScreen: the card, a line
//            floating in with its replies, a line fully shown, the game over;
//   update   the drawer's update as the scene wrapper runs it after the
//            state's: over a whole night played, and on a fully shown line
//            (most of a night).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "shipped.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "game/frame/frame.h"
#include "game/drawer/night/night.h"
#include "game/state/night/night.h"
#include "platform/headless/soft_screen.h"
#include "platform/input.h"

using bench::newCalls;

namespace {

// No input: the drawer fed a made state sees the cursor nowhere.
const platform::InputSnapshot idle{};

using game::state::DeathStatus;
using game::state::WhisperStatus;

struct Night {
  game::state::Night state;
  game::savedata::Data data;
  std::optional<game::drawer::Night> drawer;
  int tick = 0;
};

std::unique_ptr<Night> newNight(std::optional<game::drawer::Night> drawer = std::nullopt) {
  bench::UseShippedGame();
  auto n = std::make_unique<Night>();
  n->data.Progress = {"night", "1"};
  if (!n->state.Load(n->data)) std::abort();
  if (!drawer) {
    auto d = game::drawer::NewNight("en");
    if (!d) std::abort();
    drawer = std::move(*d);
  }
  n->drawer = std::move(drawer);
  return n;
}

// The state's update as the scene wrapper runs it, played by the night
// player. Returns the allocations of the drawer's update.
long long update(Night& n) {
  auto& s = n.state;
  ++n.tick;
  const platform::InputSnapshot in = bench::NightPlayerInput(s, n.tick);
  const game::frame::Frame f{in, game::settings::Current};
  if (!s.Load(n.data)) std::abort();
  if (!s.Update(f)) std::abort();
  s.Save(n.data);
  long long before = newCalls.load();
  if (!n.drawer->Update(s, f)) std::abort();
  return newCalls.load() - before;
}

template <typename F>
std::unique_ptr<Night> nightWhere(F done) {
  auto n = newNight();
  for (int i = 0; i < 20000; ++i) {
    update(*n);
    if (done(n->state)) return n;
  }
  std::abort();
}

std::unique_ptr<Night> floatingIn() {
  return nightWhere([](const game::state::Night& s) {
    return !s.IsIntro && s.Scripter.Candidates.size() == 2 && s.Whisper.Status == WhisperStatus::FloatingIn &&
           s.Whisper.TotalTick.t > 40;
  });
}
std::unique_ptr<Night> fullyVisible() {
  return nightWhere([](const game::state::Night& s) {
    return !s.IsIntro && s.Scripter.Candidates.size() == 2 && s.Scripter.AnswerCount == 2 &&
           s.Whisper.Status == WhisperStatus::FullyVisible;
  });
}

void drawFrames(benchmark::State& state, Night& n) {
  platform::headless::SoftScreen screen(1920, 1080);
  n.drawer->Draw(screen);  // decodes what is shown
  long long calls = 0;
  for (auto _ : state) {
    long long before = newCalls.load();
    n.drawer->Draw(screen);
    calls += newCalls.load() - before;
  }
  state.counters["news"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

void BM_NightDrawIntro(benchmark::State& state) {
  auto n = newNight();
  for (int i = 0; i < 250; ++i) update(*n);
  drawFrames(state, *n);
}
BENCHMARK(BM_NightDrawIntro);

void BM_NightDrawFloatingIn(benchmark::State& state) {
  auto n = floatingIn();
  drawFrames(state, *n);
}
BENCHMARK(BM_NightDrawFloatingIn);

void BM_NightDrawFullyVisible(benchmark::State& state) {
  auto n = fullyVisible();
  drawFrames(state, *n);
}
BENCHMARK(BM_NightDrawFullyVisible);

void BM_NightDrawSkipping(benchmark::State& state) {
  auto n = fullyVisible();
  auto made = n->state;
  made.IsSkipping = true;
  if (!n->drawer->Update(made, game::frame::Frame{idle, game::settings::Current})) std::abort();
  drawFrames(state, *n);
}
BENCHMARK(BM_NightDrawSkipping);

void BM_NightDrawGameOver(benchmark::State& state) {
  auto n = fullyVisible();
  auto made = n->state;
  made.Death.Status = DeathStatus::GameOver;
  made.Death.Reason = game::scripter::ScoldKind::WrongAnswer;
  made.Death.Tick.Change(game::state::DeathStatus::GameOver);
  made.Death.Tick.Advance(120);
  if (!n->drawer->Update(made, game::frame::Frame{idle, game::settings::Current})) std::abort();
  drawFrames(state, *n);
}
BENCHMARK(BM_NightDrawGameOver);

// A fully shown line, held: the same update again and again.
void BM_NightDrawerUpdateVisible(benchmark::State& state) {
  auto n = fullyVisible();
  const auto frozen = n->state;
  long long calls = 0;
  for (auto _ : state) {
    long long before = newCalls.load();
    if (!n->drawer->Update(frozen, game::frame::Frame{idle, game::settings::Current})) std::abort();
    calls += newCalls.load() - before;
  }
  state.counters["news_drawer"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NightDrawerUpdateVisible);

// From the card to the goto (a new state, not timed, after each); the
// drawer is kept so that its pictures are decoded once.
void BM_NightDrawerPlaying(benchmark::State& state) {
  auto n = newNight();
  long long calls = 0, updates = 0;
  for (auto _ : state) {
    if (n->state.Destination) {
      state.PauseTiming();
      n = newNight(std::move(n->drawer));
      state.ResumeTiming();
    }
    calls += update(*n);
    ++updates;
  }
  state.counters["news_drawer"] = static_cast<double>(calls) / static_cast<double>(updates);
}
BENCHMARK(BM_NightDrawerPlaying);

}  // namespace
