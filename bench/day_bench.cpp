// The day state's cost on the shipped day 1 (English), operator new counted:
//
//   idle     an update on a fully shown line, waiting for the player;
//   reading  the whole day at a steady pace: each line revealed, then clicked
//            on, both selects, the peanuts to Moko, the interrupts and poses;
//   resume   Load of a saved day whose backlog is the whole script up to its
//            goto: the script read and indexed, every line replayed.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "shipped.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/frame/frame.h"
#include "game/resource/music_player.h"
#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/state/day/day.h"
#include "platform/input.h"

using bench::newCalls;

namespace {

using game::state::Day;
using platform::InputSnapshot;

constexpr int kUpdatesPerLine = 60;  // two seconds a line: revealed, then read
constexpr int kX = 960, kY = 900;

game::savedata::Data dayOne() {
  auto [data, st] = game::savedata::New();
  if (!st) std::abort();
  data.Progress = {"day", "1"};
  return data;
}

InputSnapshot at(int x = kX, int y = kY) {
  InputSnapshot in;
  in.cursorX = x;
  in.cursorY = y;
  return in;
}

std::pair<int, int> centre(const game::layout::Box& b) {
  return {(b.Left.ToInt() + b.Right.ToInt()) / 2, (b.Top.ToInt() + b.Bottom.ToInt()) / 2};
}

// The player at a reading pace: a click every kUpdatesPerLine updates; a
// survivor with a branch at a select; the peanuts to Moko at the pick.
InputSnapshot player(const Day& d, int tick) {
  InputSnapshot in = at();
  const bool click = tick % kUpdatesPerLine == 0;
  if (d.IsIntro) {
    in.left.released = click;
    return in;
  }
  if (d.Scripter.SelectState == game::scripter::Pending::Select) {
    for (const char* id : {"moko", "chio"})
      if (d.Scripter.IsTalkable(id)) {
        auto [x, y] = centre(game::resource::GetFace(id).Position);
        in = at(x, y);
        in.left.released = click;
        return in;
      }
    return in;
  }
  auto [px, py] = centre(game::resource::GetItem("peanuts").Position);
  auto [mx, my] = centre(game::resource::GetFace("moko").Position);
  switch (d.PickStatus()) {
    case game::state::PickStage::Choosing:
      in = at(px, py);
      in.left.pressed = click;
      in.left.duration = click ? 1 : 0;
      return in;
    case game::state::PickStage::Dragging:
      in = at(mx, my);
      in.left.released = tick % 2 == 0;
      in.left.duration = in.left.released ? 0 : 2;
      return in;
    case game::state::PickStage::Confirming: {
      auto [yx, yy] = centre(game::layout::ConfirmOptions().at("yes"));
      in = at(yx, yy);
      in.left.pressed = true;
      in.left.duration = 1;
      return in;
    }
    case game::state::PickStage::Confirmed:
      return in;
    default:
      break;
  }
  in.left.released = click;
  return in;
}

Day newDay(const game::savedata::Data& data) {
  bench::UseShippedGame();
  Day d;
  if (!d.Load(data)) std::abort();
  return d;
}

void update(Day& d, const InputSnapshot& in, long long* news = nullptr) {
  long long before = newCalls.load();
  if (!d.Update(game::frame::Frame{in, game::settings::Current})) std::abort();
  if (news) *news += newCalls.load() - before;
}

// The backlog of the whole day, from the date card to the goto.
game::savedata::Data wholeDay() {
  auto data = dayOne();
  Day d = newDay(data);
  for (int tick = 1; !d.Destination(); ++tick) {
    if (tick > 100000) std::abort();
    update(d, player(d, tick));
  }
  d.Save(data);
  d.QuickSave(data);
  return data;
}

void BM_DayIdle(benchmark::State& state) {
  Day d = newDay(dayOne());
  // Past the date card and the first line fully shown.
  for (int tick = 1; tick <= 3 * kUpdatesPerLine; ++tick) update(d, player(d, tick));
  for (int i = 0; i < 1000 && !d.Dialogue.IsLineFullyShown; ++i) update(d, at());
  if (!d.Dialogue.IsLineFullyShown || d.IsSuspended()) std::abort();
  long long news = 0;
  for (auto _ : state) update(d, at(), &news);
  state.counters["news"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DayIdle);

// From the date card to the goto, again and again; a new state (not timed)
// once the day is over.
void BM_DayReading(benchmark::State& state) {
  Day d = newDay(dayOne());
  int tick = 0;
  long long news = 0;
  for (auto _ : state) {
    if (d.Destination()) {
      state.PauseTiming();
      d = newDay(dayOne());
      tick = 0;
      state.ResumeTiming();
    }
    ++tick;
    update(d, player(d, tick), &news);
  }
  state.counters["news"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DayReading);

// Loading a day saved at its goto: read, index, replay every line.
void BM_DayLoadAndResume(benchmark::State& state) {
  const auto data = wholeDay();
  long long news = 0;
  for (auto _ : state) {
    long long before = newCalls.load();
    Day d;
    if (!d.Load(data)) std::abort();
    news += newCalls.load() - before;
    benchmark::DoNotOptimize(d);
  }
  state.counters["backlog"] = static_cast<double>(data.Backlog->size());
  state.counters["news"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DayLoadAndResume);

}  // namespace
