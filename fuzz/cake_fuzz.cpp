// libFuzzer target: a cake's config.json, and the choice of variants that
// every action of it (alone and all together) makes.
#include "fuzz.h"
#include "game/cake/cake.h"

namespace cake = game::cake;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto c = cake::Decode(fuzz::Text(data, size));
  if (!c) {
    fuzz::Check(!c.error().Text().empty(), "empty error");
    return 0;
  }
  std::vector<std::string> all;
  for (const auto& action : c->Actions) {
    all.push_back(action.ID);
    c->updateCurrentVariants({action.ID});
  }
  c->updateCurrentVariants(all);
  for (const auto& layer : c->Layers) {
    const auto& v = layer.Current();
    fuzz::Check(v.ID.empty() || v.ID == layer.CurrentName, "current variant is the chosen one");
  }
  fuzz::Check(c->drawList().empty(), "nothing drawn before an update");
  return 0;
}
