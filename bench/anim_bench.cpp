// Frame animations and cakes: load time and memory of a 200-frame cake, and
// allocations per draw and per update (operator new is counted here).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "../tests/support/png_writer.h"
#include "game/cake/cake.h"
#include "game/settings/settings.h"
#include "game/util/sprite.h"
#include "lib/fs.h"
#include "platform/app.h"
#include "platform/headless/headless.h"

using bench::newCalls;

namespace {

// Five layers of forty frames, each 320x240 RGBA (307200 bytes), make 200 frames and 61,440,000
// bytes of pixels, the figure that pixels_MB reports.
constexpr int kLayers = 5, kFramesPerLayer = 40, kW = 320, kH = 240;

// A tree on disk: cake "big" (5 layers x 40 frames of 320x240, all chosen by
// "default") and character "c" (15 eye frames, mouth, full marks).
class Tree {
 public:
  Tree() {
    // The process id in the folder name keeps two benchmark processes from writing into the same
    // tree.
    root_ = std::filesystem::temp_directory_path() / ("yorie-anim-bench-" + std::to_string(::getpid()));
    // A fixed seed writes the same pixels on every run, so load times stay comparable between
    // runs.
    std::mt19937 rng(1);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    std::string config = R"({"Layers": [)", actions;
    for (int l = 0; l < kLayers; ++l) {
      // The leading comma is left out only for l == 0, so the JSON array stays valid. Order is the
      // layer index, so l3 gets Order 3.
      config += fmt::format(R"({}{{"ID": "l{}", "Variants": [{{"ID": "v", "Order": {}, "Speed": 1, "IsLoop": true}}]}})",
                            l ? "," : "", l, l);
      actions += fmt::format(R"({}"l{}": "v")", l ? "," : "", l);
      for (int f = 0; f < kFramesPerLayer; ++f) {
        for (std::size_t i = 0; i < px.size(); i += 4) {  // blocks of colour with transparent holes
          // Masking with 0xe0 keeps the top three bits, so each red value is one of 0, 32, ...,
          // 224.
          std::uint8_t v = static_cast<std::uint8_t>(rng() & 0xe0);
          // The uint8_t cast wraps the green sum: v = 224 on layer 4 gives 264, stored as 8. Every
          // seventh pixel gets alpha 0.
          px[i] = v, px[i + 1] = static_cast<std::uint8_t>(v + l * 10), px[i + 2] = 40,
          px[i + 3] = (i / 4) % 7 == 0 ? 0 : 255;
        }
        testsupport::WritePNG(root_ / fmt::format("images/cakes/big/l{}/v/f_{:04d}.png", l, f), kW, kH, px);
      }
    }
    // This closes the Layers array and adds a single "default" action that maps every layer to its
    // variant "v".
    config += R"(], "Actions": [{"ID": "default", "Variants": {)" + actions + "}}]}";
    write(root_ / "images/cakes/big/config.json", config);
    write(root_ / "images/characters/c/smile/counts.csv", "9,3,2\n");
    for (int i = 0; i < 15; ++i)
      testsupport::WriteSolidPNG(root_ / fmt::format("images/characters/c/smile/smile_{:04d}.png", i), 400, 360, 9, 9, 9);
    for (int i = 0; i < 4; ++i)
      testsupport::WriteSolidPNG(root_ / fmt::format("images/characters/c/smile-mouth/m_{:04d}.png", i), 400, 360, 1, 1, 1);
    testsupport::WriteSolidPNG(root_ / "images/characters/c/full/full_0000.png", 400, 360, 2, 2, 2);
    // Mounting comes after every file is written, so loads never see a partial tree.
    lib::MountDirectory(root_.string(), true);
  }
  ~Tree() {
    // The tree is unmounted before its folder is removed. The error_code overload of remove_all
    // keeps a failed removal from throwing out of the destructor.
    lib::MountDirectory("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  static void write(const std::filesystem::path& p, const std::string& s) {
    std::filesystem::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
  }
  std::filesystem::path root_;
};

Tree& tree() {
  // The static local builds the tree on the first call and removes it at program exit. That is why
  // each benchmark calls tree() before loading.
  static Tree t;
  return t;
}

const std::vector<std::string> kDefault = {"default"};

game::cake::Cake loadedCake() {
  auto c = game::cake::Load("big");
  // Every benchmark depends on a loaded cake, so a failed load or first update stops the program.
  if (!c) std::abort();
  if (!c->Update(kDefault, 1)) std::abort();
  return *c;
}

// Load of the configuration plus the first update, which decodes all 200
// frames. Memory: heap bytes held by the loaded cake.
void BM_CakeLoad200Frames(benchmark::State& state) {
  tree();
  loadedCake();  // warm the file cache: the embedded tree needs no disk read
  std::size_t held = 0;
  for (auto _ : state) {
    // mallinfo2().uordblks counts bytes in use from malloc. Counted new also goes to malloc, so
    // the difference includes C++ allocations the cake still holds.
    std::size_t before = mallinfo2().uordblks;
    auto c = loadedCake();
    held = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(c);
  }
  state.counters["heap_MB"] = static_cast<double>(held) / (1 << 20);
  // 5 * 40 * 320 * 240 * 4 / 1048576 is about 58.6, the size of the raw pixels to compare heap_MB
  // against.
  state.counters["pixels_MB"] = static_cast<double>(kLayers) * kFramesPerLayer * kW * kH * 4 / (1 << 20);
}
// A fixed five iterations, since each one reloads all 200 frames.
BENCHMARK(BM_CakeLoad200Frames)->Unit(benchmark::kMillisecond)->Iterations(5);

// A copy of a loaded cake (drawers get copies every update) shares its frames.
void BM_CakeCopy(benchmark::State& state) {
  tree();
  auto c = loadedCake();
  std::size_t grown = 0;
  for (auto _ : state) {
    std::size_t before = mallinfo2().uordblks;
    auto copy = c;
    // The heap bytes the copy adds. A small figure means the copy shares its frames with c.
    grown = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(copy);
  }
  state.counters["heap_bytes"] = static_cast<double>(grown);
}
BENCHMARK(BM_CakeCopy);

template <typename F>
void countNews(benchmark::State& state, F&& f) {
  // This call comes before the timed loop, so allocations made only on the first call are not
  // counted.
  f();  // first draw makes the textures
  long long calls = 0;
  for (auto _ : state) {
    long long before = newCalls.load();
    f();
    calls += newCalls.load() - before;
  }
  // Total calls divided by iterations gives the average count of new per call of f.
  state.counters["news_per_iter"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

void BM_CakeUpdateAndDraw(benchmark::State& state) {
  tree();
  // The resolution and window size are set before the backend is created.
  game::settings::Current.Resolution = "1280x720";
  platform::SetWindowSize(1280, 720);
  platform::headless::Backend backend;
  auto& screen = backend.CurrentScreen();
  auto c = loadedCake();
  platform::DrawOptions opts;
  // Scaling by 4 and 3 turns a 320x240 frame into 1280x720, the whole window.
  opts.geo.Scale(4, 3);
  countNews(state, [&] {
    (void)c.Update(kDefault, 1);
    c.Draw(screen, opts);
  });
}
BENCHMARK(BM_CakeUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// Our own cost of a cake tick, without any rendering.
struct NullScreen : platform::Screen {
  int Width() const override { return 1280; }
  int Height() const override { return 720; }
  void Clear(platform::Color) override {}
  // Passing the image's address to DoNotOptimize keeps the call from being optimised away while
  // nothing is drawn.
  void DrawImage(const platform::Image& img, const platform::DrawOptions&) override { benchmark::DoNotOptimize(&img); }
  void FillRect(double, double, double, double, platform::Color) override {}
  void StrokeRect(double, double, double, double, double, platform::Color) override {}
  void DebugPrint(const std::string&, int, int) override {}
  std::uint32_t ReadPixel(int, int) override { return 0; }
  util::Status SavePNG(const std::string&) override { return {}; }
};

void BM_CakeUpdateAndDrawNoRender(benchmark::State& state) {
  tree();
  NullScreen screen;
  auto c = loadedCake();
  countNews(state, [&] {
    (void)c.Update(kDefault, 1);
    c.Draw(screen, {});
  });
}
BENCHMARK(BM_CakeUpdateAndDrawNoRender);

void BM_SpriteUpdateAndDraw(benchmark::State& state) {
  tree();
  platform::SetWindowSize(1280, 720);
  platform::headless::Backend backend;
  auto& screen = backend.CurrentScreen();
  auto s = util::NewSprite("c", "smile");
  if (!s) std::abort();
  int i = 0;
  countNews(state, [&] {
    ++i;
    // The first argument flips every 20 updates. The second switches between kSpriteFull and
    // kSpriteHealthy every 150 updates, a cycle of 300.
    s->Update(i % 40 < 20, i % 300 < 150 ? util::kSpriteFull : util::kSpriteHealthy);
    s->Draw(screen, {});
  });
}
BENCHMARK(BM_SpriteUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
