#include "game/resource/resource.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "game/script/catalogs.h"
#include "lib/csv.h"
#include "lib/fs.h"

namespace game::resource {

std::unordered_map<std::string, Speaker> AllSpeakers;
std::unordered_map<ItemID, Item> AllItems;
std::unordered_map<FaceID, Face> AllFaces;
std::unordered_map<CandidateID, Candidate> AllCandidates;

namespace {

std::unordered_map<std::string, MusicInfo> allMusics;
std::unordered_map<ScoldReason, Scold> allScolds;
bool isLoaded = false;

// What scripts are checked against while they load: these tables.
class TableCatalogs final : public script::Catalogs {
 public:
  bool HasSpeaker(std::string_view id) const override { return AllSpeakers.contains(std::string(id)); }
  bool HasFace(std::string_view id) const override { return AllFaces.contains(std::string(id)); }
  bool HasCandidate(std::string_view id) const override { return AllCandidates.contains(std::string(id)); }
  std::vector<std::string> SpeakerIDs() const override {
    std::vector<std::string> ids;
    ids.reserve(AllSpeakers.size());
    for (const auto& [id, _] : AllSpeakers) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};
const TableCatalogs tableCatalogs;

// ---- number fields ----

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

util::Result<std::uint8_t> parseChannel(const std::string& s) {
  if (!allDigits(s)) return util::Failf("strconv.ParseUint: parsing \"{}\": invalid syntax", s);
  unsigned v = 0;
  for (char c : s) {
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > 255) return util::Failf("strconv.ParseUint: parsing \"{}\": value out of range", s);
  }
  return static_cast<std::uint8_t>(v);
}

// Three channel fields from row[first] on, as an opaque colour.
util::Result<RGBA> parseRGB(const lib::Record& row, std::size_t first) {
  RGBA c{0, 0, 0, 255};
  for (std::uint8_t* ch : {&c.R, &c.G, &c.B}) {
    TRY_ASSIGN(auto v, parseChannel(row[first++]));
    *ch = v;
  }
  return c;
}

util::Result<int> parseInt(const std::string& s) {
  std::string_view digits = s;
  bool neg = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    neg = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (!allDigits(digits)) return util::Failf("strconv.Atoi: parsing \"{}\": invalid syntax", s);
  long long v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > static_cast<long long>(INT_MAX) + 1)
      return util::Failf("strconv.Atoi: parsing \"{}\": value out of range", s);
  }
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return util::Failf("strconv.Atoi: parsing \"{}\": value out of range", s);
  return static_cast<int>(v);
}

// An empty field is -1 (no loop); otherwise a decimal at 32-bit precision.
util::Result<float> parseLoopPoint(const std::string& s) {
  if (s.empty()) return -1.0f;
  auto bad = [&]() { return util::Failf("strconv.ParseFloat: parsing \"{}\": invalid syntax", s); };
  char c0 = s[0];
  if (!(c0 == '+' || c0 == '-' || c0 == '.' || (c0 >= '0' && c0 <= '9') || c0 == 'i' || c0 == 'I' || c0 == 'n' ||
        c0 == 'N'))
    return bad();
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return bad();
  if (errno == ERANGE && std::isinf(v))
    return util::Failf("strconv.ParseFloat: parsing \"{}\": value out of range", s);
  return v;
}

// ---- CSV catalogues ----

// Each record of a catalogue after its header. `each` gets the record and
// returns an error to stop; a record with fewer than `want` fields is an
// error of the file.
template <typename F>
util::Status eachRecord(lib::CSVReader& r, const std::string& path, std::size_t want, F each) {
  while (true) {
    TRY_ASSIGN(auto rec, r.Read());
    if (!rec) return {};
    const auto& row = *rec;
    if (row.size() < want)
      return util::Failf("{}: line {}: want {} fields, got {}: {}", lib::FsPath(path), r.RecordLine(), want,
                         row.size(), lib::FormatRow(row));
    TRY(each(row));
  }
}

util::Status loadSpeakers(const std::string& lang) {
  std::string path = lib::ScriptPath("speakers.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  std::unordered_map<std::string, Speaker> table;
  auto st = eachRecord(r, path, 5, [&](const lib::Record& row) -> util::Status {
    TRY_ASSIGN(auto c, parseRGB(row, 2));
    table[row[0]] = Speaker{row[0], row[1], c};
    return {};
  });
  if (!st) return st;
  AllSpeakers = std::move(table);  // replaced only once the whole file is read
  return {};
}

util::Status loadFaces(const std::string& lang) {
  std::string path = lib::ScriptPath("faces.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  AllFaces.clear();
  return eachRecord(r, path, 9, [&](const lib::Record& row) -> util::Status {
    TRY_ASSIGN(auto c, parseRGB(row, 2));
    Face f{row[0], row[1], c, {}};
    int box[4];
    for (int i = 0; i < 4; ++i) {
      TRY_ASSIGN(auto v, parseInt(row[5 + i]));
      box[i] = v;
    }
    f.Position = Box{box[0], box[1], box[2], box[3]};
    AllFaces[f.ID] = std::move(f);
    return {};
  });
}

util::Status loadCandidates(const std::string& lang) {
  std::string path = lib::ScriptPath("candidates.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  AllCandidates.clear();
  return eachRecord(r, path, 2, [&](const lib::Record& row) -> util::Status {
    AllCandidates[row[0]] = Candidate{row[0], row[1]};
    return {};
  });
}

util::Status loadScolds(const std::string& lang) {
  std::string path = lib::ScriptPath("scolds.csv", lang);
  TRY_ASSIGN(auto r, lib::OpenCSV(path, true));
  allScolds.clear();
  return eachRecord(r, path, 2, [&](const lib::Record& row) -> util::Status {
    allScolds[row[0]] = Scold{row[0], row[1]};
    return {};
  });
}

util::Status loadMusics() {
  std::string path = "data/musics.csv";
  TRY_ASSIGN(auto r, lib::OpenDataCSV("musics.csv", true));
  allMusics.clear();
  return eachRecord(r, path, 5, [&](const lib::Record& row) -> util::Status {
    TRY_ASSIGN(auto begin, parseLoopPoint(row[3]));
    TRY_ASSIGN(auto end, parseLoopPoint(row[4]));
    allMusics[row[0] + "." + row[1]] = MusicInfo{row[0], row[1], row[2], begin, end};
    return {};
  });
}

// ---- items.json ----

using json = nlohmann::ordered_json;

// Lenient decoding: keys without regard to case, unknown keys and nulls
// ignored; the first value of a wrong type is reported after the rest.
class ItemDecoder {
 public:
  std::optional<util::Error> err;

  void typeError(const json& v, const char* field, const char* type) {
    if (err) return;
    std::string kind = v.is_number() ? "number " + v.dump()
                       : v.is_string()  ? "string"
                       : v.is_boolean() ? "bool"
                       : v.is_array()   ? "array"
                                        : "object";
    err = util::Error(fmt::format("json: cannot unmarshal {} into Go struct field {} of type {}", kind, field, type));
  }
  void str(const json& v, std::string& into, const char* field) {
    if (v.is_null()) return;
    if (!v.is_string()) return typeError(v, field, "string");
    into = v.get<std::string>();
  }
  void integer(const json& v, int& into, const char* field) {
    if (v.is_null()) return;
    if (v.is_number_integer()) {
      if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                 : (v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX)) {
        into = static_cast<int>(v.get<std::int64_t>());
        return;
      }
    }
    typeError(v, field, "int");
  }
  template <typename F>
  void object(const json& v, const char* field, const char* type, F each) {
    if (v.is_null()) return;
    if (!v.is_object()) return typeError(v, field, type);
    for (auto it = v.begin(); it != v.end(); ++it) each(it.key(), it.value());
  }
  template <typename T, typename F>
  void list(const json& v, std::vector<T>& into, const char* field, const char* type, F elem) {
    if (v.is_null()) {
      into.clear();
      return;
    }
    if (!v.is_array()) return typeError(v, field, type);
    into.clear();
    into.reserve(v.size());
    for (const auto& e : v) {
      T x{};
      elem(e, x);
      into.push_back(std::move(x));
    }
  }

  void item(const json& v, Item& it) {
    using util::EqualFold;
    object(v, "ItemFile.Items", "resource.Item", [&](const std::string& k, const json& x) {
      if (EqualFold(k, "id"))
        str(x, it.ID, "Item.id");
      else if (EqualFold(k, "name"))
        str(x, it.Name, "Item.name");
      else if (EqualFold(k, "description"))
        str(x, it.Description, "Item.description");
      else if (EqualFold(k, "position"))
        object(x, "Item.position", "day.Box", [&](const std::string& k2, const json& y) {
          auto side = [&](layout::Pixel& p, const char* field) {
            int v = p;
            integer(y, v, field);
            p = v;
          };
          if (EqualFold(k2, "left"))
            side(it.Position.Left, "Item.position.left");
          else if (EqualFold(k2, "top"))
            side(it.Position.Top, "Item.position.top");
          else if (EqualFold(k2, "right"))
            side(it.Position.Right, "Item.position.right");
          else if (EqualFold(k2, "bottom"))
            side(it.Position.Bottom, "Item.position.bottom");
        });
      else if (EqualFold(k, "quotes"))
        list(x, it.Quotes, "Item.quotes", "[]resource.ItemQuote", [&](const json& q, ItemQuote& quote) {
          list(q, quote, "Item.quotes", "resource.ItemQuote", [&](const json& s, ItemQuoteStatement& st) {
            object(s, "Item.quotes", "resource.ItemQuoteStatement", [&](const std::string& k3, const json& z) {
              if (EqualFold(k3, "speaker"))
                str(z, st.Speaker, "ItemQuoteStatement.speaker");
              else if (EqualFold(k3, "statement"))
                str(z, st.Statement, "ItemQuoteStatement.statement");
            });
          });
        });
      else if (EqualFold(k, "effect"))
        object(x, "Item.effect", "resource.ItemEffect", [&](const std::string& k2, const json& y) {
          if (EqualFold(k2, "appeal")) integer(y, it.Effect.Appeal, "Item.effect.appeal");
        });
    });
  }
};

util::Status loadItems(const std::string& lang) {
  TRY_ASSIGN(auto content, lib::OpenScriptFile("items.json", lang));
  TRY_ASSIGN(auto file, DecodeItemFile(content));
  std::unordered_map<ItemID, Item> table;
  for (auto& item : file.Items) table[item.ID] = std::move(item);
  AllItems = std::move(table);
  return {};
}

template <typename Map>
const typename Map::mapped_type& lookup(const Map& m, const std::string& key) {
  static const typename Map::mapped_type empty{};
  auto it = m.find(key);
  return it == m.end() ? empty : it->second;
}

}  // namespace

util::Result<ItemFile> DecodeItemFile(std::string_view text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    return util::Fail(e.what());
  }
  ItemFile file;
  ItemDecoder dec;
  if (!j.is_object() && !j.is_null()) {
    dec.typeError(j, "", "resource.ItemFile");
    return std::unexpected(*dec.err);
  }
  dec.object(j, "", "resource.ItemFile", [&](const std::string& k, const json& v) {
    if (util::EqualFold(k, "items"))
      dec.list(v, file.Items, "ItemFile.items", "[]resource.Item", [&](const json& e, Item& it) { dec.item(e, it); });
  });
  if (dec.err) return std::unexpected(*dec.err);
  return file;
}

ItemQuote Item::GetQuote(const std::vector<FaceID>& survivors) const {
  for (const auto& quote : Quotes) {
    bool ok = true;
    for (const auto& st : quote) {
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
  script::SetCatalogs(&tableCatalogs);
  if (auto st = loadSpeakers(lang); !st) return util::WrapFail(st.error(), "failed to load speaker resource");
  if (auto st = loadItems(lang); !st) return util::WrapFail(st.error(), "failed to load item resource");
  if (auto st = loadFaces(lang); !st) return util::WrapFail(st.error(), "failed to load face resource");
  if (auto st = loadCandidates(lang); !st) return util::WrapFail(st.error(), "failed to load candidate resource");
  if (auto st = loadMusics(); !st) return util::WrapFail(st.error(), "failed to load music resource");
  if (auto st = loadScolds(lang); !st) return util::WrapFail(st.error(), "failed to load scold resource");
  isLoaded = true;
  return {};
}

MusicInfo Music(const std::string& directory, const std::string& id) {
  return lookup(allMusics, directory + "." + id);
}
Scold GetScold(const ScoldReason& reason) { return lookup(allScolds, reason); }
const Speaker& GetSpeaker(const std::string& id) { return lookup(AllSpeakers, id); }
const Item& GetItem(const ItemID& id) { return lookup(AllItems, id); }
const Face& GetFace(const FaceID& id) { return lookup(AllFaces, id); }
const Candidate& GetCandidate(const CandidateID& id) { return lookup(AllCandidates, id); }

std::chrono::sys_seconds Time(int id, const std::string& sceneName, const util::TickCounter&) {
  using namespace std::chrono;
  if (sceneName != "day") return sys_seconds{};
  sys_days first = year{2008} / October / 4;
  return sys_seconds{first + days{id - 1}};
}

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
