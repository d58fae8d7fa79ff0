/*
 * Turns CSV script text into vectors of command variants and answers questions about single
 * commands. parse reads rows one by one, trims the first field, picks the first variant
 * alternative whose word matches (Say matches any known speaker id), calls that alternative's
 * Load, and for day scripts turns a music Stop into FadeOut. The file loaders build a path from
 * the loader, open the CSV and hand the reader to parse with the installed catalogues; the text
 * parsers do the same from a string. Errors are wrapped twice: once with the failing step and once
 * with which script was loading.
 */
#include "game/script/script.h"

#include <functional>
#include <optional>
#include <type_traits>

#include <fmt/format.h>

#include "base/utf8.h"

namespace game::script {
namespace {

template <class T>
bool matches(std::string_view word, const Catalogs& c) {
  // Say has no kWord, so it matches any word the catalogue knows as a speaker; other kinds match
  // their kWord exactly.
  if constexpr (std::is_same_v<T, Say>)
    return c.HasSpeaker(word);
  else
    return word == T::kWord;
}

// The first alternative of V, in declaration order, that the word names.
template <class V, std::size_t I = 0>
std::optional<V> fromWord(std::string_view word, const Catalogs& c) {
  // Alternatives are tried in declaration order and the first match wins. Where two alternatives
  // accept the same word, such as a speaker id equal to a command word, the earlier one is chosen.
  // Past the last alternative the search gives nullopt.
  if constexpr (I == std::variant_size_v<V>) {
    return std::nullopt;
  } else {
    using T = std::variant_alternative_t<I, V>;
    // Builds the alternative with default fields; Load fills them afterwards.
    if (matches<T>(word, c)) return V(std::in_place_index<I>);
    return fromWord<V, I + 1>(word, c);
  }
}

template <class V>
util::Result<V> fromCmd(std::string_view word, std::string_view kind, const Catalogs& c) {
  if (auto v = fromWord<V>(word, c)) return std::move(*v);
  // e.g. "unknown day command: xyz".
  return util::Failf("unknown {} command: {}", kind, word);
}

template <class V>
std::string_view mainWord(const V& cmd) {
  // For Say the view points into cmd's SpeakerID, so it must not outlive cmd; other kinds return
  // their static word.
  return std::visit(
      [](const auto& k) -> std::string_view {
        using T = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<T, Say>)
          return k.SpeakerID;
        else
          return T::kWord;
      },
      cmd);
}

template <class V>
std::vector<std::string> words(const V& cmd) {
  // Say returns every speaker id of the installed catalogue, since any of them selects Say, not
  // just the one in cmd.
  if (std::holds_alternative<Say>(cmd)) return CurrentCatalogs().SpeakerIDs();
  return {std::string(mainWord(cmd))};
}

template <class V>
bool isContinuous(const V& cmd) {
  return std::visit([](const auto& k) { return std::decay_t<decltype(k)>::kContinuous; }, cmd);
}

// A day's bare "play" fades its music out; a story's or a night's stops it.
template <class V>
void settleMusicEnd(V& cmd) {
  // Only day script alternatives change; for other variant types this compiles to nothing. Load
  // only produces Stop, so only bare play rows and rows with both fields empty are affected.
  if constexpr (std::is_same_v<V, DayScript>) {
    if (auto* p = std::get_if<Play>(&cmd); p && p->What == Play::Music::Stop) p->What = Play::Music::FadeOut;
  }
}

template <class V>
util::Result<std::shared_ptr<const std::vector<V>>> parse(lib::CSVReader& r, std::string_view kind,
                                                           const Catalogs& c,
                                                           const std::function<util::Error(util::Error)>& fileWrap) {
  // The first failing row ends the parse and the partial vector is dropped.
  auto out = std::make_shared<std::vector<V>>();
  while (true) {
    // Read gives an empty optional at end of input; a read error is returned as is, without the
    // kind or file message.
    TRY_ASSIGN(auto rec, r.Read());
    if (!rec) break;
    Record& row = *rec;
    if (row.empty()) continue;
    // The trimmed word is written back so Load sees it at index 0; a row whose first field is
    // blank after trimming, e.g. " ,x", is skipped even with later fields.
    row[0] = std::string(TrimSpace(row[0]));
    if (row[0].empty()) continue;

    auto cmd = fromCmd<V>(row[0], kind, c);
    if (!cmd) return std::unexpected(fileWrap(util::Wrap(cmd.error(), "failed to find {} script", kind)));
    // Load gets the same catalogue that picked the kind.
    auto loaded = std::visit([&](auto& k) { return k.Load(row, c); }, *cmd);
    if (!loaded) return std::unexpected(fileWrap(util::Wrap(loaded.error(), "failed to load {} script", kind)));
    settleMusicEnd(*cmd);
    out->push_back(std::move(*cmd));
  }
  // Returned as a pointer to const, so holders of the list cannot change it.
  return std::shared_ptr<const std::vector<V>>(std::move(out));
}

std::function<util::Error(util::Error)> basicWrap(std::string_view id) {
  // The id is copied into the lambda because the caller's view may not outlive the returned
  // function.
  return [id = std::string(id)](util::Error e) { return util::Wrap(std::move(e), "failed to load script(basic {})", id); };
}
std::function<util::Error(util::Error)> dayWrap(int id) {
  return [id](util::Error e) { return util::Wrap(std::move(e), "failed to load script(day {})", id); };
}
// The misc file is read as night 0, so both share its message.
std::function<util::Error(util::Error)> nightWrap(int id) {
  return [id](util::Error e) {
    // LoadNightMiscCSV passes 0 to get this message.
    if (id == 0) return util::Wrap(std::move(e), "failed to load misc script");
    return util::Wrap(std::move(e), "failed to load script(night {})", id);
  };
}

template <class V>
util::Result<std::shared_ptr<const std::vector<V>>> loadFile(const lib::FileSystem& fs, const std::string& path,
                                                              std::string_view kind,
                                                              const std::function<util::Error(util::Error)>& wrap) {
  TRY_ASSIGN(auto r, lib::OpenCSV(fs, path, false));
  // Catalogues are read at call time, so whichever one is installed then checks every row.
  return parse<V>(r, kind, CurrentCatalogs(), wrap);
}

}  // namespace

// Skips the same rows parse skips, so the n-th entry is the reader's line for the n-th command a
// successful parse produces.
util::Result<std::vector<int>> CommandLines(const lib::FileSystem& fs, std::string_view path) {
  TRY_ASSIGN(auto r, lib::OpenCSV(fs, path, false));
  std::vector<int> lines;
  while (true) {
    TRY_ASSIGN(auto rec, r.Read());
    if (!rec) break;
    const Record& row = *rec;
    if (row.empty() || TrimSpace(row[0]).empty()) continue;
    lines.push_back(r.RecordLine());
  }
  return lines;
}

std::string_view TrimSpace(std::string_view s) {
  // Malformed bytes decode to U+FFFD, which is not a space, so broken text stays.
  while (!s.empty()) {
    std::size_t len = 0;
    if (!util::IsUnicodeSpace(util::DecodeUTF8(s, len))) break;
    s.remove_prefix(len);
  }
  while (!s.empty()) {
    // e.g. for text ending in U+3000 (bytes E3 80 80), i steps back over the two continuation
    // bytes to E3; the limit stops after three continuation bytes.
    std::size_t i = s.size() - 1;
    // Step back to the lead byte of the last character (at most 3 continuation bytes).
    while (i > 0 && s.size() - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    std::size_t end = i;
    char32_t c = util::DecodeUTF8(s, end);
    // Decoding from i must end exactly at the end of s; a shorter decode means a malformed tail,
    // which is kept.
    if (end != s.size() || !util::IsUnicodeSpace(c)) break;
    // Removes only the last character, then the loop looks at the new last one.
    s.remove_suffix(s.size() - i);
  }
  return s;
}

std::string_view MainWord(const BasicScript& cmd) { return mainWord(cmd); }
std::string_view MainWord(const DayScript& cmd) { return mainWord(cmd); }
std::string_view MainWord(const NightScript& cmd) { return mainWord(cmd); }

std::vector<std::string> BasicWords(const BasicScript& cmd) { return words(cmd); }
std::vector<std::string> DayWords(const DayScript& cmd) { return words(cmd); }
std::string_view NightWord(const NightScript& cmd) { return mainWord(cmd); }

bool IsContinuous(const BasicScript& cmd) { return isContinuous(cmd); }
bool IsContinuous(const DayScript& cmd) { return isContinuous(cmd); }
bool IsContinuous(const NightScript& cmd) { return isContinuous(cmd); }

namespace {
// Static, so instant night kinds can return it by reference.
const std::string kNone;
}

// Only continuous kinds are asked, so each continuous night alternative must provide Expression();
// instant kinds give kNone.
const std::string& Expression(const NightScript& cmd) {
  return std::visit(
      [](const auto& k) -> const std::string& {
        if constexpr (std::decay_t<decltype(k)>::kContinuous)
          return k.Expression();
        else
          return kNone;
      },
      cmd);
}

const std::string& Message(const NightScript& cmd) {
  return std::visit(
      [](const auto& k) -> const std::string& {
        if constexpr (std::decay_t<decltype(k)>::kContinuous)
          return k.Message();
        else
          return kNone;
      },
      cmd);
}

// Instant kinds take no frames; a two-second Wait gives 60, a sigh Animation 160, S 0.
int Frames(const NightScript& cmd) {
  return std::visit(
      [](const auto& k) -> int {
        if constexpr (std::decay_t<decltype(k)>::kContinuous)
          return k.Frames();
        else
          return 0;
      },
      cmd);
}

// Builds only a default alternative from the word; its fields stay empty until Load runs.
util::Result<BasicScript> BasicScriptFromCmd(std::string_view word, const Catalogs& c) {
  return fromCmd<BasicScript>(word, "basic", c);
}
util::Result<DayScript> DayScriptFromCmd(std::string_view word, const Catalogs& c) {
  return fromCmd<DayScript>(word, "day", c);
}
util::Result<NightScript> NightScriptFromCmd(std::string_view word, const Catalogs& c) {
  return fromCmd<NightScript>(word, "night", c);
}

std::string BasicCsvLoader::Path(std::string_view id, std::string_view lang) const {
  // e.g. id "intro" asks ScriptPath for "basic/intro.csv" in lang.
  return lib::ScriptPath(fmt::format("basic/{}.csv", id), lang);
}
std::string DayCsvLoader::Path(int id, std::string_view lang) const {
  // e.g. day 3 asks for "day3.csv".
  return lib::ScriptPath(fmt::format("day{}.csv", id), lang);
}
std::string NightCsvLoader::Path(int id, std::string_view lang) const {
  return lib::ScriptPath(fmt::format("night{}.csv", id), lang);
}
std::string NightCsvLoader::MiscPath(std::string_view lang) const { return lib::ScriptPath("nightmisc.csv", lang); }

util::Result<BasicScripts> LoadBasicCSV(const BasicLoader& loader, std::string_view id, std::string_view lang) {
  // Both the filesystem and the path come from the loader.
  return loadFile<BasicScript>(loader.FS(), loader.Path(id, lang), "basic", basicWrap(id));
}
util::Result<DayScripts> LoadDayCSV(const DayLoader& loader, int id, std::string_view lang) {
  return loadFile<DayScript>(loader.FS(), loader.Path(id, lang), "day", dayWrap(id));
}
util::Result<NightScripts> LoadNightCSV(const NightLoader& loader, int id, std::string_view lang) {
  return loadFile<NightScript>(loader.FS(), loader.Path(id, lang), "night", nightWrap(id));
}
util::Result<NightScripts> LoadNightMiscCSV(const NightLoader& loader, std::string_view lang) {
  // The misc file is read with the night command kinds and labelled through nightWrap(0).
  return loadFile<NightScript>(loader.FS(), loader.MiscPath(lang), "night", nightWrap(0));
}

util::Result<BasicScripts> ParseBasicScript(std::string_view text, std::string_view id) {
  // Parses in-memory text with the installed catalogues; id only labels errors.
  lib::CSVReader r(text);
  return parse<BasicScript>(r, "basic", CurrentCatalogs(), basicWrap(id));
}
util::Result<DayScripts> ParseDayScript(std::string_view text, int id) {
  lib::CSVReader r(text);
  return parse<DayScript>(r, "day", CurrentCatalogs(), dayWrap(id));
}
util::Result<NightScripts> ParseNightScript(std::string_view text, int id) {
  lib::CSVReader r(text);
  return parse<NightScript>(r, "night", CurrentCatalogs(), nightWrap(id));
}

}  // namespace game::script
