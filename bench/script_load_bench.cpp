// Time to load every script of one language from the embedded tree, the way
// the scripters do (story, day, night and misc files), and the CSV reader's
// raw speed on a large synthetic script.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/resource/resource.h"
#include "lib/csv.h"
#include "game/script/script.h"
#include "lib/fs.h"

namespace script = game::script;

namespace {

const char* kLangs[] = {"ja", "en", "zh-cn", "zh-tw"};

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void BM_LoadLanguage(benchmark::State& state) {
  const std::string lang = kLangs[state.range(0)];
  // Scripts are checked against the catalogues: load them as the game does.
  // Scripts need only the tables loaded first (speakers, faces, candidates),
  // so a later catalogue's failure is shown but does not stop the benchmark.
  if (auto st = game::resource::Load(lang); !st) state.SetLabel(st.error().Text());

  std::vector<std::string> stories;
  std::vector<int> days, nights;
  for (const auto& p : lib::Glob(lib::ScriptPath("basic/*.csv", lang)).value_or(std::vector<std::string>{})) {
    std::string n = baseName(p);
    stories.push_back(n.substr(0, n.size() - 4));
  }
  for (int n = 1; n < 100; ++n) {
    if (lib::Exists(script::DayCsvLoader().Path(n, lang))) days.push_back(n);
    if (lib::Exists(script::NightCsvLoader().Path(n, lang))) nights.push_back(n);
  }

  std::size_t commands = 0, bytes = 0;
  for (auto _ : state) {
    commands = 0;
    for (const auto& id : stories) {
      auto r = script::LoadBasicCSV(script::BasicCsvLoader(), id, lang);
      if (!r) return state.SkipWithError(r.error().Text().c_str());
      commands += (*r)->size();
    }
    for (int n : days) {
      auto r = script::LoadDayCSV(script::DayCsvLoader(), n, lang);
      if (!r) return state.SkipWithError(r.error().Text().c_str());
      commands += (*r)->size();
    }
    for (int n : nights) {
      auto r = script::LoadNightCSV(script::NightCsvLoader(), n, lang);
      if (!r) return state.SkipWithError(r.error().Text().c_str());
      commands += (*r)->size();
    }
    if (!nights.empty()) {
      auto r = script::LoadNightMiscCSV(script::NightCsvLoader(), lang);
      if (!r) return state.SkipWithError(r.error().Text().c_str());
      commands += (*r)->size();
    }
  }
  for (const auto& id : stories) bytes += lib::ReadFile(script::BasicCsvLoader().Path(id, lang)).value_or("").size();
  for (int n : days) bytes += lib::ReadFile(script::DayCsvLoader().Path(n, lang)).value_or("").size();
  for (int n : nights) bytes += lib::ReadFile(script::NightCsvLoader().Path(n, lang)).value_or("").size();
  state.counters["files"] = double(stories.size() + days.size() + nights.size() + (nights.empty() ? 0 : 1));
  state.counters["commands"] = double(commands);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_LoadLanguage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// 20000 rows of dialogue, indented labels and quoted multi-line captions.
void BM_ReadCSV(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    switch (i % 4) {
      case 0: text += "moko,\"Look, a giant pencil! It is taller than all of us together.\"\n"; break;
      case 1: text += "  label,12,moko,other\n"; break;
      case 2: text += "center,\"Chapter 2\r\nThe desk lamp\"\r\n"; break;
      default: text += "# a comment line that the reader skips\n"; break;
    }
  }
  for (auto _ : state) {
    lib::CSVReader r(text);
    auto all = r.ReadAll();
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadCSV)->Unit(benchmark::kMicrosecond);

}  // namespace
