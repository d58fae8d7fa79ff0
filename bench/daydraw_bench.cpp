// The day drawer's cost per frame on the shipped day 1 (English) at
// 1920x1080, operator new counted:
//
//   update   the drawer's Update on the state of this update (the state's own
//            update is not timed);
//   draw     one Draw into a screen that only counts the calls (the CPU the
//            drawer itself spends), and into the software screen (every
//            pixel blended by our own code, as the headless runner does).
//
// Three moments: the room with a line of dialogue fully shown, a select
// (figures, bubbles, the music player's error screen), and the open view.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "shipped.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "game/frame/frame.h"
#include "game/drawer/day/day.h"
#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/state/day/day.h"
#include "platform/headless/soft_screen.h"
#include "platform/input.h"

using bench::newCalls;

namespace {

class CountingScreen : public platform::Screen {
 public:
  int Width() const override { return 1920; }
  int Height() const override { return 1080; }
  void Clear(platform::Color) override {}
  void DrawImage(const platform::Image&, const platform::DrawOptions&) override { ++calls; }
  void FillRect(double, double, double, double, platform::Color) override { ++calls; }
  void DebugPrint(const std::string&, int, int) override {}
  std::uint32_t ReadPixel(int, int) override { return 0; }
  util::Status SavePNG(const std::string&) override { return {}; }
  long long calls = 0;
};

struct Scene {
  game::state::Day state;
  std::optional<game::drawer::Day> drawer;
  game::drawer::DayInput input;

  void Step(platform::InputSnapshot in) {
    input = {state.GetHoveredSurvivor(in), state.GetHoveredItem(in)};
    const game::frame::Frame f{in, game::settings::Current};
    if (!state.Update(f)) std::abort();
    if (!drawer->Update(state, input, f)) std::abort();
  }
};

platform::InputSnapshot at(int x = 960, int y = 900, bool click = false) {
  platform::InputSnapshot in;
  in.cursorX = x;
  in.cursorY = y;
  in.left.released = click;
  return in;
}

enum class Moment { Room, Select, Open };

// Day 1 walked with clicks up to the moment, then left to settle.
std::unique_ptr<Scene> sceneAt(Moment m) {
  bench::UseShippedGame();
  auto sc = std::make_unique<Scene>();
  auto [data, st] = game::savedata::New();
  if (!st) std::abort();
  data.Progress = {"day", "1"};
  if (!sc->state.Load(data)) std::abort();
  auto d = game::drawer::NewDay(sc->state);
  if (!d) std::abort();
  sc->drawer.emplace(std::move(*d));
  for (int i = 0; i < 10000; ++i) {
    const auto& s = sc->state;
    if (m == Moment::Room && !s.IsIntro && s.Scripter.CurrentSay() && !s.Stage.Show.Characters.empty()) break;
    if (m == Moment::Select && s.Scripter.SelectState == game::scripter::Pending::Select) break;
    if (m == Moment::Open && s.Stage.IsOpen && s.Stage.InterruptTick.name.empty() && !s.Stage.IsBlackFramePlaying) break;
    if (s.Scripter.SelectState == game::scripter::Pending::Select) {
      for (const char* id : {"moko", "chio"})
        if (s.Scripter.IsTalkable(id)) {
          const auto& p = game::resource::GetFace(id).Position;
          sc->Step(at((p.Left + p.Right), (p.Top + p.Bottom), true));
          break;
        }
      continue;
    }
    sc->Step(at(960, 900, i % 2 == 0));
  }
  for (int i = 0; i < 300; ++i) sc->Step(at());
  return sc;
}

void runUpdate(benchmark::State& state, Moment m) {
  auto sc = sceneAt(m);
  long long news = 0;
  const platform::InputSnapshot in = at();
  const game::frame::Frame f{in, game::settings::Current};
  for (auto _ : state) {
    long long before = newCalls.load();
    if (!sc->drawer->Update(sc->state, sc->input, f)) std::abort();
    news += newCalls.load() - before;
  }
  state.counters["news"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}

void runDraw(benchmark::State& state, Moment m, bool pixels) {
  auto sc = sceneAt(m);
  CountingScreen counting;
  platform::headless::SoftScreen soft(1920, 1080);
  platform::Screen& screen = pixels ? static_cast<platform::Screen&>(soft) : counting;
  sc->drawer->Draw(screen);  // glyphs of the texts cached once
  long long news = 0;
  for (auto _ : state) {
    long long before = newCalls.load();
    sc->drawer->Draw(screen);
    news += newCalls.load() - before;
  }
  state.counters["news"] = static_cast<double>(news) / static_cast<double>(state.iterations());
  if (!pixels) state.counters["calls"] = static_cast<double>(counting.calls) / static_cast<double>(state.iterations() + 1);
}

void BM_DayDrawerUpdateRoom(benchmark::State& s) { runUpdate(s, Moment::Room); }
void BM_DayDrawerUpdateSelect(benchmark::State& s) { runUpdate(s, Moment::Select); }
void BM_DayDrawerUpdateOpen(benchmark::State& s) { runUpdate(s, Moment::Open); }
void BM_DayDrawRoomCalls(benchmark::State& s) { runDraw(s, Moment::Room, false); }
void BM_DayDrawSelectCalls(benchmark::State& s) { runDraw(s, Moment::Select, false); }
void BM_DayDrawOpenCalls(benchmark::State& s) { runDraw(s, Moment::Open, false); }
void BM_DayDrawRoomPixels(benchmark::State& s) { runDraw(s, Moment::Room, true); }
void BM_DayDrawSelectPixels(benchmark::State& s) { runDraw(s, Moment::Select, true); }
void BM_DayDrawOpenPixels(benchmark::State& s) { runDraw(s, Moment::Open, true); }
BENCHMARK(BM_DayDrawerUpdateRoom);
BENCHMARK(BM_DayDrawerUpdateSelect);
BENCHMARK(BM_DayDrawerUpdateOpen);
BENCHMARK(BM_DayDrawRoomCalls);
BENCHMARK(BM_DayDrawSelectCalls);
BENCHMARK(BM_DayDrawOpenCalls);
BENCHMARK(BM_DayDrawRoomPixels);
BENCHMARK(BM_DayDrawSelectPixels);
BENCHMARK(BM_DayDrawOpenPixels);

}  // namespace
