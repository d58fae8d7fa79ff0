/*
 * Reads the language's candidates.csv row by row and reports each reply whose label, the second
 * field, is wider than game::layout::night::kReplyColumns display columns for that language.
 */
#include "replies.h"

#include <fmt/format.h>

#include "game/layout/night/night.h"
#include "game/util/fontutil/fontutil.h"
#include "lib/csv.h"
#include "lib/fs.h"

namespace replylint {

std::vector<util::Error> CheckLabels(const std::string& lang) {
  std::vector<util::Error> out;
  const std::string path = lib::ScriptPath("candidates.csv", lang);
  auto r = lib::OpenCSV(path, true);
  // A file that does not open gives no errors, the first read that fails or yields nothing ends
  // the loop, and rows with fewer than two fields are skipped.
  if (!r) return out;
  constexpr int kMax = game::layout::night::kReplyColumns;
  while (true) {
    auto rec = r->Read();
    if (!rec || !*rec) break;
    const auto& row = **rec;
    if (row.size() < 2) continue;
    if (int w = util::fontutil::StringWidth(row[1], lang); w > kMax)
      out.push_back(util::Error(fmt::format("{}: line {}: the reply \"{}\" reads \"{}\", {} columns wide; its blob holds {}",
                                            lib::FsPath(path), r->RecordLine(), row[0], row[1], w, kMax)));
  }
  return out;
}

}  // namespace replylint
