#include "game/util/staff.h"

#include "lib/csv.h"
#include "lib/fs.h"

namespace util {

Result<std::vector<Staff>> LoadStaffs(std::string_view lang) { return LoadStaffs(lib::AssetFS(), lang); }

Result<std::vector<Staff>> LoadStaffs(const lib::FileSystem& fs, std::string_view lang) {
  const auto path = lib::ScriptPath("staffs.csv", lang);
  TRY_ASSIGN_WRAP(auto reader, lib::OpenCSV(fs, path, false), "failed to open staffs.csv");
  std::vector<Staff> staffs;
  while (true) {
    TRY_ASSIGN_WRAP(auto rec, reader.Read(), "failed to read staffs.csv");
    if (!rec) return staffs;
    auto& r = *rec;
    // A missing name or an unquoted comma inside one would silently drop
    // text from the roll: report the row instead.
    if (r.size() != 2) {
      return WrapFail(Error(fmt::format("{}: line {}: a credits row is a title and a name, got {} field(s): {}",
                                        lib::FsPath(path), reader.RecordLine(), r.size(),
                                        lib::FormatRow(r))),
                      "failed to read staffs.csv");
    }
    staffs.push_back({std::move(r[0]), std::move(r[1])});
  }
}

}  // namespace util
