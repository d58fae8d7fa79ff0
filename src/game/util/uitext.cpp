/*
 * Keeps one process-wide two-level table of UI texts: LoadUIText fills it from a language's ui.csv
 * and GetLocalizedText reads it. Loading adds to the table without clearing it; only ResetUIText
 * empties it. ExpandText fills ${name} placeholders from a map.
 */
#include "game/util/uitext.h"

#include <functional>
#include <unordered_map>

#include "base/utf8.h"
#include "lib/csv.h"

namespace util {

namespace {

// The transparent hash together with equal_to<> lets find take a string_view without building a
// std::string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// section -> key -> text; two levels so lookups need no joined key.
StringMap<StringMap<std::string>>& localizedTexts() {
  static StringMap<StringMap<std::string>> texts;
  return texts;
}

}  // namespace

Status LoadUIText(std::string_view lang) { return LoadUIText(lib::AssetFS(), lang); }

Status LoadUIText(const lib::FileSystem& fs, std::string_view lang) {
  TRY_ASSIGN(auto reader, lib::OpenCSV(fs, lib::ScriptPath("ui.csv", lang), false));
  auto& texts = localizedTexts();
  while (true) {
    TRY_ASSIGN(auto rec, reader.Read());
    // An empty record from Read marks the end of the file.
    if (!rec) return {};
    const auto& r = *rec;
    if (r.size() < 2) continue;  // nothing to address it by
    auto& section = texts[r[0]];
    // A row with a key but no text stores the empty text. Fields after the third are ignored.
    section[r[1]] = r.size() >= 3 ? r[2] : std::string();
  }
}

const std::string& GetLocalizedText(std::string_view category, std::string_view field) {
  // Static so that the returned reference outlives the call.
  static const std::string empty;
  auto& texts = localizedTexts();
  auto s = texts.find(category);
  if (s == texts.end()) return empty;
  auto k = s->second.find(field);
  return k == s->second.end() ? empty : k->second;
}

void ResetUIText() { localizedTexts().clear(); }

// Example: "a${N}b" with {"n": "1"} gives "a1b", and an unknown name gives "ab". The map is
// scanned linearly because names are compared without regard to case.
Result<std::string> ExpandText(std::string_view text, const TextValues& values) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t open = text.find("${", i);
    if (open == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, open - i);
    std::size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos)
      return Failf("unterminated placeholder at byte {} of {:?}", open, std::string(text));
    std::string_view name = text.substr(open + 2, close - open - 2);
    for (const auto& [k, v] : values)
      if (EqualFold(k, name)) {
        out += v;
        break;
      }
    i = close + 1;
  }
  return out;
}

}  // namespace util
