#pragma once
// The credits of the demo end: "scripts/prod/<lang>/staffs.csv", one row per
// record (title, name; "," alone is an empty spacer row), in file order.
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "lib/fs.h"

namespace util {

struct Staff {
  std::string Title;  // the role; may hold line feeds
  std::string Name;   // may hold line feeds
  bool operator==(const Staff&) const = default;
};

// Errors: "failed to open staffs.csv: <cause>" when the file cannot be
// opened, "failed to read staffs.csv: <cause>" for a CSV syntax error or a
// record that is not exactly a title and a name (the cause names the file
// and line).
Result<std::vector<Staff>> LoadStaffs(std::string_view lang);
// The same from another file source (fuzzers, tools).
Result<std::vector<Staff>> LoadStaffs(const lib::FileSystem& fs, std::string_view lang);

}  // namespace util
