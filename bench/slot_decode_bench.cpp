// Time to decode one slot file at the size limit (1 MiB), shaped three ways:
// one object of many keys (where a lookup per key would make decoding
// quadratic), a long backlog, and a long list of survivors. The slot list
// decodes up to thirty of these, a few per update.
#include <string>

#include <benchmark/benchmark.h>

#include "game/savedata/savedata.h"
#include "platform/files.h"

namespace {

namespace savedata = game::savedata;

constexpr std::size_t kLimit = platform::kSlotFileLimit;

std::string manyKeys() {
  std::string s = R"({"Version":"0.0.1","Progress":{"SceneName":"day","SceneID":"1"},"Scolds":{)";
  for (int i = 0; s.size() < kLimit - 64; ++i) s += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
  return s + "}}";
}

std::string longBacklog() {
  std::string s = R"({"Version":"0.0.1","Backlog":[)";
  for (int i = 0; s.size() < kLimit - 64; ++i) s += (i ? ",\"main-" : "\"main-") + std::to_string(i % 400) + "\"";
  return s + "]}";
}

std::string manySurvivors() {
  std::string s = R"({"Version":"0.0.1","Survivors":[)";
  for (int i = 0; s.size() < kLimit - 128; ++i)
    s += std::string(i ? "," : "") + R"({"ID":"moko","IsPresent":true,"Appeal":30,"Health":3})";
  return s + "]}";
}

void BM_DecodeSlot(benchmark::State& state, std::string (*make)()) {
  const std::string text = make();
  for (auto _ : state) {
    savedata::Data d;
    auto st = savedata::Decode(text, d);
    benchmark::DoNotOptimize(st);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK_CAPTURE(BM_DecodeSlot, many_keys, manyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSlot, long_backlog, longBacklog)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeSlot, many_survivors, manySurvivors)->Unit(benchmark::kMillisecond);

}  // namespace
