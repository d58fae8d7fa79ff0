// libFuzzer target: ui.csv, then the ${name} expansion of every text in it.
#include "fuzz.h"
#include "game/util/uitext.h"
#include "lib/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = fuzz::Text(data, size);
  util::ResetUIText();
  auto st = util::LoadUIText(fuzz::OneFile(text), "en");
  if (!st) fuzz::Check(!st.error().Text().empty(), "empty error");
  // Records before an error stay; look each of them up and expand it.
  lib::CSVReader r(text);
  static const util::TextValues values = {{"name", "Rin"}, {"Count", "3"}, {"", "empty"}};
  while (true) {
    auto rec = r.Read();
    if (!rec || !*rec) break;
    const auto& row = **rec;
    if (row.size() < 2) continue;
    const auto& shown = util::GetLocalizedText(row[0], row[1]);
    auto expanded = util::ExpandText(shown, values);
    if (expanded && shown.find("${") == std::string::npos) fuzz::Check(*expanded == shown, "nothing to expand");
  }
  return 0;
}
