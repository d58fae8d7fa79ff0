// Time to load every catalogue of one language (speakers, items, faces,
// candidates, music infos, scolds) from the embedded tree, as the first
// update and the language menu do. YORIE_ASSETS=<demo folder> measures a
// tree on disk instead.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "game/resource/resource.h"
#include "lib/fs.h"

namespace {

void BM_LoadCatalogues(benchmark::State& state, const char* lang) {
  if (const char* dir = std::getenv("YORIE_ASSETS")) lib::MountDirectory(dir, true);
  for (auto _ : state) {
    game::resource::Reset();
    auto st = game::resource::Load(lang);
    if (!st) {
      state.SkipWithError(st.error().Text().c_str());
      break;
    }
  }
  state.counters["items"] = static_cast<double>(game::resource::AllItems.size());
  game::resource::Reset();
}

BENCHMARK_CAPTURE(BM_LoadCatalogues, en, "en")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadCatalogues, ja, "ja")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadCatalogues, zh_cn, "zh-cn")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadCatalogues, zh_tw, "zh-tw")->Unit(benchmark::kMicrosecond);

}  // namespace
