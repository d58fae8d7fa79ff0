// libFuzzer target: the CSV reader and the three script parsers.
// The first byte picks the parser; the rest is the file.
//   0: CSV reader (records written back with quotes must read the same)
//   1: story script, 2: day script, 3: night script (misc naming when 4)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lib/csv.h"
#include "game/script/script.h"

namespace script = game::script;

namespace {

std::string quoteAll(const std::vector<lib::Record>& records) {
  std::string out;
  for (const auto& rec : records) {
    for (std::size_t i = 0; i < rec.size(); ++i) {
      if (i) out.push_back(',');
      out.push_back('"');
      for (char c : rec[i]) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
      }
      out.push_back('"');
    }
    out.push_back('\n');
  }
  return out;
}

// Reading a quoted field drops each CR that stands before an LF, so a field
// that holds "\r\n" (from "\r\r\n" in the source) reads back with "\n".
std::vector<lib::Record> afterQuoting(std::vector<lib::Record> records) {
  for (auto& rec : records)
    for (auto& f : rec) {
      std::string out;
      for (std::size_t i = 0; i < f.size(); ++i)
        if (!(f[i] == '\r' && i + 1 < f.size() && f[i + 1] == '\n')) out.push_back(f[i]);
      f = std::move(out);
    }
  return records;
}

void check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

template <class Scripts>
void walk(const util::Result<Scripts>& r) {
  if (!r) {
    check(!r.error().Text().empty(), "empty error");
    return;
  }
  for (const auto& cmd : **r) {
    volatile bool c = script::IsContinuous(cmd);
    volatile std::size_t n = script::MainWord(cmd).size();
    (void)c;
    (void)n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const script::FixedCatalogs catalogs(
      {"m", "rin", "moko", "taki", "chio", "yorie", "wait", "fx"}, {"rin", "chio", "taki", "moko"},
      {"silent", "yes", "no", "wrong", "sorry", "good", "why"});
  static const bool installed = (script::SetCatalogs(&catalogs), true);
  (void)installed;
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: {
      lib::CSVReader r(text);
      auto all = r.ReadAll();
      if (!all) {
        check(all.error().Text().starts_with("csv line "), "csv error names the line");
        break;
      }
      for (const auto& rec : *all) check(!rec.empty(), "record without fields");
      std::string again = quoteAll(*all);
      lib::CSVReader r2(again);
      auto back = r2.ReadAll();
      check(back.has_value(), "quoted records read back");
      check(*back == afterQuoting(*all), "quoted records read back the same");
      break;
    }
    case 1:
      walk(script::ParseBasicScript(text, "fuzz"));
      break;
    case 2:
      walk(script::ParseDayScript(text, 1));
      break;
    case 3:
      walk(script::ParseNightScript(text, 1));
      break;
    case 4: {
      auto r = script::ParseNightScript(text, 0);
      walk(r);
      if (!r && r.error().Cause()) check(r.error().Text().starts_with("failed to load misc script: "), "misc naming");
      break;
    }
  }
  return 0;
}
