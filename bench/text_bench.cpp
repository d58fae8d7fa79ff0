// Glyph atlas build time and memory, and the per-frame cost of a full
// dialogue box (56 columns, 3 rows) laid out and drawn.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/text.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Counts C++ heap allocations, to show drawing cached text needs none.
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using util::fontutil::WrapText;

const std::string kEnglish =
    "Yorie pulled the drawer open without warning, and the light poured in like a flood. Everyone froze "
    "where they stood. The crumbs we had gathered all morning were suddenly very visible on the felt, and "
    "so were we.";
const std::string kJapanese =
    "ヨリエが前触れもなく引き出しを開けると、光が洪水のように流れ込んできた。誰もがその場で固まった。"
    "朝から集めたパンくずがフェルトの上で丸見えになり、私たちの姿もまた丸見えだった。";

// Every glyph a Japanese run of the game could meet: ASCII, kana and the first
// 2000 ideographs.
std::u32string manyCodePoints() {
  std::u32string s;
  for (char32_t c = 0x20; c < 0x7f; ++c) s += c;
  for (char32_t c = 0x3041; c < 0x3100; ++c) s += c;
  for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) s += c;
  return s;
}

void BM_AtlasBuild(benchmark::State& state) {
  const auto cps = manyCodePoints();
  const auto n = static_cast<std::size_t>(state.range(0));
  std::size_t bytes = 0;
  double heap = 0;
  for (auto _ : state) {
    auto before = mallinfo2().uordblks;
    auto face = platform::Face::LoadEmbedded();
    for (std::size_t i = 0; i < n && i < cps.size(); ++i) benchmark::DoNotOptimize(face->Advance(cps[i]));
    bytes = face->AtlasBytes();
    heap = static_cast<double>(mallinfo2().uordblks - before);
  }
  state.counters["heap_KiB"] = heap / 1024;  // unpacked font, FreeType's tables, cache and atlas
  state.counters["glyphs"] = static_cast<double>(std::min(n, cps.size()));
  state.counters["atlas_KiB"] = static_cast<double>(bytes) / 1024;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(std::min(n, cps.size())));
}
BENCHMARK(BM_AtlasBuild)->Arg(0)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_WrapDialogue(benchmark::State& state) {
  const bool ja = state.range(0) == 1;
  for (auto _ : state) benchmark::DoNotOptimize(WrapText(ja ? kJapanese : kEnglish, 56, ja ? "ja" : "en"));
}
BENCHMARK(BM_WrapDialogue)->Arg(0)->Arg(1);

// What a drawer does each frame for the dialogue box: draw the wrapped text
// at layout 1 with the cached face on the 1920x1080 software renderer.
void BM_DrawDialogue(benchmark::State& state) {
  const bool ja = state.range(0) == 1;
  game::settings::Current.Resolution = "1920x1080";
  platform::SetWindowSize(1920, 1080);
  platform::headless::Backend backend;
  auto& screen = backend.CurrentScreen();
  auto face = util::fontutil::LoadFont();
  // The first three rows of the wrapped message: a full box.
  std::string text = WrapText(ja ? kJapanese : kEnglish, 56, ja ? "ja" : "en");
  std::size_t cut = 0;
  for (int k = 0; k < 3 && cut != std::string::npos; ++k) cut = text.find('\n', cut + (k > 0));
  text = text.substr(0, cut);
  auto opts = util::fontutil::Option(1);
  opts.geo.Translate(456, 780);
  platform::DrawText(screen, text, face, opts);  // warm the glyph cache
  long before = allocations.load();
  for (auto _ : state) platform::DrawText(screen, text, face, opts);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
}
BENCHMARK(BM_DrawDialogue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Wrapping and laying out a new message (done once per line of dialogue).
void BM_LayoutDialogue(benchmark::State& state) {
  auto face = util::fontutil::LoadFont();
  std::vector<platform::Glyph> glyphs;
  for (auto _ : state) {
    glyphs.clear();
    face.AppendGlyphs(glyphs, WrapText(kJapanese, 56, "ja"), util::fontutil::Option(1));
    benchmark::DoNotOptimize(glyphs.data());
  }
}
BENCHMARK(BM_LayoutDialogue);

}  // namespace
