// libFuzzer target: the credits file (staffs.csv).
#include "fuzz.h"
#include "game/util/staff.h"

// Loads the input as the only staffs.csv, in English; a failure must name the file, and a success
// may hold no more rows than input bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto staffs = util::LoadStaffs(fuzz::OneFile(fuzz::Text(data, size)), "en");
  if (!staffs) {
    fuzz::Check(staffs.error().Text().starts_with("failed to read staffs.csv: "), "error names the file");
    return 0;
  }
  fuzz::Check(staffs->size() <= size, "more rows than bytes");
  return 0;
}
