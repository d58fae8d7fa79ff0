// libFuzzer target: settings.json. Whatever decodes must encode to a text
// that decodes to the same settings.
#include "fuzz.h"
#include "game/settings/settings.h"

namespace settings = game::settings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  settings::Settings s = settings::getDefaultSettings();
  auto st = settings::Decode(fuzz::Text(data, size), s);
  if (!st) {
    fuzz::Check(!st.error().Text().empty(), "empty error");
    return 0;
  }
  settings::Settings back;
  fuzz::Check(settings::Decode(settings::Encode(s), back).has_value(), "encoded settings decode");
  fuzz::Check(back == s, "encoded settings decode the same");
  return 0;
}
