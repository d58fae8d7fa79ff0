/*
 * Loads one language's data catalogues from CSV files and items.json, plus the language-free music
 * table, into process-wide maps that scripts and screens read by id. Each loader fills a private
 * Tables value through eachRecord, which walks a CSV reader record by record and checks the field
 * count before the per-record parser runs. Number fields go through small parsers that accept only
 * their exact form. Load swaps every table in only after all six loaders succeeded, and the lookup
 * helpers return a shared default record for a missing id.
 */
#include "game/resource/resource.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/json.h"
#include "base/number.h"
#include "game/script/catalogs.h"
#include "lib/csv.h"
#include "lib/fs.h"

namespace game::resource {

// Written only by Load and Reset; a reference a Get helper returns into one of these maps stays
// valid until the next of those calls replaces or clears it.
std::unordered_map<std::string, Speaker> AllSpeakers;
std::unordered_map<ItemID, Item> AllItems;
std::unordered_map<FaceID, Face> AllFaces;
std::unordered_map<CandidateID, Candidate> AllCandidates;

namespace {

// Keyed by "directory.id", the same joined key Music builds for its lookup.
std::unordered_map<std::string, MusicInfo> allMusics;
std::unordered_map<ScoldReason, Scold> allScolds;
bool isLoaded = false;

// What scripts are checked against while they load: these tables.
class TableCatalogs final : public script::Catalogs {
 public:
  bool HasSpeaker(std::string_view id) const override { return AllSpeakers.contains(std::string(id)); }
  bool HasFace(std::string_view id) const override { return AllFaces.contains(std::string(id)); }
  bool HasCandidate(std::string_view id) const override { return AllCandidates.contains(std::string(id)); }
  // Sorted so the list comes out the same whatever the hash map's order.
  std::vector<std::string> SpeakerIDs() const override {
    std::vector<std::string> ids;
    ids.reserve(AllSpeakers.size());
    for (const auto& [id, _] : AllSpeakers) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};
// One instance for the whole process; Load hands its address to the script loader, so it lives as
// long as the program.
const TableCatalogs tableCatalogs;

// One language's set, loaded whole before it replaces the tables above, so a
// failure never leaves two languages mixed.
struct Tables {
  std::unordered_map<std::string, Speaker> speakers;
  std::unordered_map<ItemID, Item> items;
  std::unordered_map<FaceID, Face> faces;
  std::unordered_map<CandidateID, Candidate> candidates;
  std::unordered_map<std::string, MusicInfo> musics;
  std::unordered_map<ScoldReason, Scold> scolds;
};

// ---- number fields ----

// A colour channel: digits only, 0 to 255.
util::Result<std::uint8_t> parseChannel(const std::string& s) {
  // The digit test runs first so that only unsigned digit strings reach ParseInt: "-1", " 7" and
  // "" are invalid rather than out of range, while "256" is out of range.
  bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return util::Failf("invalid colour channel: \"{}\"", s);
  auto v = util::ParseInt(s);
  // A ParseInt failure on a digits-only string is reported as out of range as well.
  if (!v || *v > 255) return util::Failf("colour channel out of range (0 to 255): \"{}\"", s);
  return static_cast<std::uint8_t>(*v);
}

// Three channel fields from row[first] on, as an opaque colour.
util::Result<RGBA> parseRGB(const lib::Record& row, std::size_t first) {
  // Alpha stays 255 and is never read from the row; the channels come from row[first], row[first +
  // 1] and row[first + 2], so the caller's field count must reach first + 3 (speakers start at 2
  // and want 5 fields).
  RGBA c{0, 0, 0, 255};
  for (std::uint8_t* ch : {&c.R, &c.G, &c.B}) {
    TRY_ASSIGN(*ch, parseChannel(row[first++]));
  }
  return c;
}

// An empty field is -1 (no loop); otherwise a decimal at 32-bit precision.
util::Result<float> parseLoopPoint(const std::string& s) {
  // A blank field becomes the -1 that MusicInfo treats as no loop.
  if (s.empty()) return -1.0f;
  auto bad = [&]() { return util::Failf("invalid number of seconds: \"{}\"", s); };
  char c0 = s[0];
  // strtof would skip leading whitespace, so the first character is checked here: a sign, a point,
  // a digit, or the i or n that begins strtof's infinity and NaN spellings.
  if (!(c0 == '+' || c0 == '-' || c0 == '.' || (c0 >= '0' && c0 <= '9') || c0 == 'i' || c0 == 'I' || c0 == 'n' ||
        c0 == 'N'))
    return bad();
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // The whole string must be consumed: for "1.5s" strtof stops at the s, so it is rejected.
  if (end != s.c_str() + s.size()) return bad();
  // Only overflow is refused; an underflowing result that is still finite is kept, and a written
  // "inf" passes because it sets no ERANGE.
  if (errno == ERANGE && std::isinf(v)) return util::Failf("number of seconds out of range: \"{}\"", s);
  return v;
}

// ---- CSV catalogues ----

// Each record of a catalogue after its header. `each` gets the record and
// returns an error to stop; a record with fewer than `want` fields is an
// error of the file.
template <typename F>
util::Status eachRecord(lib::CSVReader& r, const std::string& path, std::size_t want, F each) {
  // Read gives an error, an empty optional at the end of the file, or the next record; the loop
  // ends only through one of the returns.
  while (true) {
    TRY_ASSIGN(auto rec, r.Read());
    if (!rec) return {};
    const auto& row = *rec;
    // Fields beyond `want` are allowed and ignored.
    if (row.size() < want)
      return util::Failf("{}: line {}: want {} fields, got {}: {}", lib::FsPath(path), r.RecordLine(), want,
                         row.size(), lib::FormatRow(row));
    TRY(each(row));
  }
}

util::Status loadSpeakers(const std::string& lang, Tables& into) {
  std::string path = lib::ScriptPath("speakers.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  return eachRecord(r, path, 5, [&](const lib::Record& row) -> util::Status {
    TRY_ASSIGN(auto c, parseRGB(row, 2));
    // A repeated id overwrites the earlier record, as in every loader here, so the last line for
    // an id wins.
    into.speakers[row[0]] = Speaker{row[0], row[1], c};
    return {};
  });
}

util::Status loadFaces(const std::string& lang, Tables& into) {
  std::string path = lib::ScriptPath("faces.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  return eachRecord(r, path, 9, [&](const lib::Record& row) -> util::Status {
    TRY_ASSIGN(auto c, parseRGB(row, 2));
    Face f{row[0], row[1], c, {}};
    int box[4];
    for (int i = 0; i < 4; ++i) {
      // The box fields are 5 to 8, which the count of 9 guarantees; a bad number ends the whole
      // load with ParseInt's error.
      TRY_ASSIGN(auto v, util::ParseInt(row[5 + i]));
      box[i] = v;
    }
    f.Position = Box{box[0], box[1], box[2], box[3]};
    into.faces[f.ID] = std::move(f);
    return {};
  });
}

util::Status loadCandidates(const std::string& lang, Tables& into) {
  std::string path = lib::ScriptPath("candidates.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  return eachRecord(r, path, 2, [&](const lib::Record& row) -> util::Status {
    into.candidates[row[0]] = Candidate{row[0], row[1]};
    return {};
  });
}

util::Status loadScolds(const std::string& lang, Tables& into) {
  std::string path = lib::ScriptPath("scolds.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  return eachRecord(r, path, 2, [&](const lib::Record& row) -> util::Status {
    into.scolds[row[0]] = Scold{row[0], row[1]};
    return {};
  });
}

util::Status loadMusics(Tables& into) {
  // Used only in messages; the file itself is opened by name from the data folder, with no
  // language.
  std::string path = "data/musics.csv";
  TRY_ASSIGN(auto r, lib::OpenDataCSV("musics.csv", true));
  return eachRecord(r, path, 5, [&](const lib::Record& row) -> util::Status {
    TRY_ASSIGN(auto begin, parseLoopPoint(row[3]));
    TRY_ASSIGN(auto end, parseLoopPoint(row[4]));
    // Directory "a" with id "b" is stored under "a.b".
    into.musics[row[0] + "." + row[1]] = MusicInfo{row[0], row[1], row[2], begin, end};
    return {};
  });
}

// ---- items.json ----

util::Status loadItems(const std::string& lang, Tables& into) {
  TRY_ASSIGN(auto content, lib::OpenScriptFile("items.json", lang));
  TRY_ASSIGN(auto file, DecodeItemFile(content));
  // Moved out of the decoded file; a repeated id keeps the last item.
  for (auto& item : file.Items) into.items[item.ID] = std::move(item);
  return {};
}

template <typename Map>
const typename Map::mapped_type& lookup(const Map& m, const std::string& key) {
  // One default per map type, returned by reference for every missing key, so it may be held for
  // as long as the program runs.
  static const typename Map::mapped_type empty{};
  auto it = m.find(key);
  return it == m.end() ? empty : it->second;
}

}  // namespace

util::Result<ItemFile> DecodeItemFile(std::string_view text) {
  using util::JsonValue;
  // The handlers return nothing; their errors are gathered in dec and surface only through
  // dec.Result(), checked once after the walk.
  TRY_ASSIGN(auto root, util::ParseJson(text));
  util::JsonDecoder dec;
  auto pixel = [&](const JsonValue& v, layout::Pixel& into) {
    // Pixel goes through an int because dec.Int decodes into an int.
    int n = into;
    dec.Int(v, n);
    into = n;
  };
  auto item = [&](const JsonValue& v, Item& it) {
    dec.Object(v, {
        {"id", [&](const JsonValue& x) { dec.String(x, it.ID); }},
        {"name", [&](const JsonValue& x) { dec.String(x, it.Name); }},
        {"description", [&](const JsonValue& x) { dec.String(x, it.Description); }},
        {"position",
         [&](const JsonValue& x) {
           dec.Object(x, {
               {"left", [&](const JsonValue& y) { pixel(y, it.Position.Left); }},
               {"top", [&](const JsonValue& y) { pixel(y, it.Position.Top); }},
               {"right", [&](const JsonValue& y) { pixel(y, it.Position.Right); }},
               {"bottom", [&](const JsonValue& y) { pixel(y, it.Position.Bottom); }},
           });
         }},
        {"quotes",
         [&](const JsonValue& x) {
           // Quotes is a list of quote sets, each a list of speaker and statement objects, hence
           // the nested List calls.
           dec.List(x, it.Quotes, [&](const JsonValue& q, ItemQuote& quote) {
             dec.List(q, quote, [&](const JsonValue& y, ItemQuoteStatement& st) {
               dec.Object(y, {
                   {"speaker", [&](const JsonValue& z) { dec.String(z, st.Speaker); }},
                   {"statement", [&](const JsonValue& z) { dec.String(z, st.Statement); }},
               });
             });
           });
         }},
        {"effect",
         [&](const JsonValue& x) {
           dec.Object(x, {{"appeal", [&](const JsonValue& y) { dec.Int(y, it.Effect.Appeal); }}});
         }},
    });
  };
  ItemFile file;
  dec.Object(root, {{"items", [&](const JsonValue& v) { dec.List(v, file.Items, item); }}});
  TRY(dec.Result());
  return file;
}

ItemQuote Item::GetQuote(const std::vector<FaceID>& survivors) const {
  for (const auto& quote : Quotes) {
    bool ok = true;
    for (const auto& st : quote) {
      // Speakers are compared against the face ids in `survivors`; one missing speaker rules out
      // the whole set, and the chosen set is returned as a copy.
      if (std::find(survivors.begin(), survivors.end(), st.Speaker) == survivors.end()) {
        ok = false;
        break;
      }
    }
    if (ok) return quote;
  }
  return {};
}

bool IsLoaded() { return isLoaded; }

util::Status Load(const std::string& lang) {
  // Set before any loading, and again on every call.
  script::SetCatalogs(&tableCatalogs);
  Tables next;
  // TRY_WRAP returns at the first failure, and `next` is then discarded with whatever it had
  // loaded so far.
  TRY_WRAP(loadSpeakers(lang, next), "failed to load speaker resource");
  TRY_WRAP(loadItems(lang, next), "failed to load item resource");
  TRY_WRAP(loadFaces(lang, next), "failed to load face resource");
  TRY_WRAP(loadCandidates(lang, next), "failed to load candidate resource");
  TRY_WRAP(loadMusics(next), "failed to load music resource");
  TRY_WRAP(loadScolds(lang, next), "failed to load scold resource");
  // Nothing that can fail runs between these moves, so the six tables always come from the same
  // Load.
  AllSpeakers = std::move(next.speakers);
  AllItems = std::move(next.items);
  AllFaces = std::move(next.faces);
  AllCandidates = std::move(next.candidates);
  allMusics = std::move(next.musics);
  allScolds = std::move(next.scolds);
  isLoaded = true;
  return {};
}

MusicInfo Music(const std::string& directory, const std::string& id) {
  // Returns a copy; a missing track gives a MusicInfo with empty names and loop points of 0, which
  // plays once.
  return lookup(allMusics, directory + "." + id);
}
Scold GetScold(const ScoldReason& reason) { return lookup(allScolds, reason); }
const Speaker& GetSpeaker(const std::string& id) { return lookup(AllSpeakers, id); }
const Item& GetItem(const ItemID& id) { return lookup(AllItems, id); }
const Face& GetFace(const FaceID& id) { return lookup(AllFaces, id); }
const Candidate& GetCandidate(const CandidateID& id) { return lookup(AllCandidates, id); }

std::chrono::sys_seconds Time(int id, const std::string& sceneName, const util::TickCounter&) {
  using namespace std::chrono;
  // The tick counter plays no part in the result.
  if (sceneName != "day") return sys_seconds{};
  sys_days first = year{2008} / October / 4;
  // Day 1 is 4 October and day 3 the 6th; id 0 gives 3 October.
  return sys_seconds{first + days{id - 1}};
}

// The catalogue pointer held by the script loader stays in place, so after a Reset its checks find
// no ids until the next Load.
void Reset() {
  AllSpeakers.clear();
  AllItems.clear();
  AllFaces.clear();
  AllCandidates.clear();
  allMusics.clear();
  allScolds.clear();
  isLoaded = false;
}

}  // namespace game::resource
