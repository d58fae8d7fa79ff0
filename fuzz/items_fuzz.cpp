// libFuzzer target: items.json, and the quote choice made from it.
#include <algorithm>

#include "fuzz.h"
#include "game/resource/resource.h"

namespace resource = game::resource;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = resource::DecodeItemFile(fuzz::Text(data, size));
  if (!file) {
    // A rejected file must still explain itself; an empty error text aborts, so libFuzzer keeps
    // that input.
    fuzz::Check(!file.error().Text().empty(), "empty error");
    return 0;
  }
  // Built once for all runs; every quote line below must name one of these four speakers.
  static const std::vector<resource::FaceID> survivors = {"rin", "chio", "taki", "moko"};
  for (const auto& item : file->Items) {
    auto quote = item.GetQuote(survivors);
    // Each line of an item's quote is checked.
    for (const auto& st : quote)
      fuzz::Check(std::find(survivors.begin(), survivors.end(), st.Speaker) != survivors.end(),
                  "a quote of absent speakers");
  }
  return 0;
}
