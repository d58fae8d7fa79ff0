#include "game/savedata/savedata.h"

#include <climits>
#include <ctime>
#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/log.h"
#include "base/utf8.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/files.h"

namespace game::savedata {

ScriptKey NewScriptKey(const std::string& page, int index) { return page + "-" + std::to_string(index); }

ParsedKey Parse(const ScriptKey& key) {
  auto dash = key.find('-');
  if (dash == std::string::npos) return {key, 0, false};
  ParsedKey p{key.substr(0, dash), 0, true};
  auto next = key.find('-', dash + 1);
  std::string num = key.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
  try {
    std::size_t used = 0;
    int v = std::stoi(num, &used);
    if (used == num.size()) p.index = v;
  } catch (...) {
  }
  return p;
}

void Scolds::Add(const std::string& reason) {
  auto it = find(reason);
  if (it == end())
    (*this)[reason] = 0;
  else if (it->second != 1)
    it->second += 1;
}

// ---- time ----

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int daysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) return 29;
  return days[month - 1];
}

std::mutex clockMu;
std::function<std::chrono::system_clock::time_point()> clockFn;

// The offset from UTC of the process time zone at instant t.
int localOffset(std::time_t t) {
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  tzset();
  localtime_r(&t, &tm);
#endif
  long long local = daysFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday) * 86400 + tm.tm_hour * 3600LL +
                    tm.tm_min * 60LL + tm.tm_sec;
  return static_cast<int>(local - static_cast<long long>(t));
}

}  // namespace

Time::Clock Time::Wall() const {
  long long local = unixSeconds + offsetSeconds;
  long long days = floorDiv(local, 86400);
  long long secs = local - days * 86400;
  Clock c;
  civilFromDays(days, c.year, c.month, c.day);
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

std::string Time::RFC3339() const {
  Clock c = Wall();
  std::string out = fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", c.year, c.month, c.day, c.hour,
                                c.minute, c.second);
  if (nanos != 0) {
    std::string frac = fmt::format("{:09d}", nanos);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += "." + frac;
  }
  if (offsetSeconds == 0) {
    out += "Z";
  } else {
    int off = offsetSeconds / 60;  // whole minutes, as RFC 3339 has them
    char sign = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    out += fmt::format("{}{:02d}:{:02d}", sign, off / 60, off % 60);
  }
  return out;
}

util::Result<Time> Time::ParseRFC3339(std::string_view s) {
  auto bad = [&]() { return util::Failf("parsing time \"{}\": not an RFC 3339 date and time", s); };
  std::size_t i = 0;
  auto digits = [&](int n, int& v) {
    if (i + n > s.size()) return false;
    v = 0;
    for (int k = 0; k < n; ++k) {
      char c = s[i + k];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    i += n;
    return true;
  };
  auto expect = [&](char a, char b = 0) {
    if (i < s.size() && (s[i] == a || (b && s[i] == b))) {
      ++i;
      return true;
    }
    return false;
  };
  int year, month, day, hour, minute, second;
  if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day) ||
      !expect('T', 't') || !digits(2, hour) || !expect(':') || !digits(2, minute) || !expect(':') ||
      !digits(2, second))
    return bad();
  if (month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 || minute > 59 || second > 59)
    return util::Failf("parsing time \"{}\": field out of range", s);
  int nanos = 0;
  if (expect('.')) {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (n < 9) nanos = nanos * 10 + (s[i] - '0');
      ++n;
      ++i;
    }
    if (n == 0) return bad();
    for (int k = n; k < 9; ++k) nanos *= 10;
  }
  int offset = 0;
  if (!expect('Z', 'z')) {
    if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return bad();
    int sign = s[i] == '-' ? -1 : 1;
    ++i;
    int oh, om;
    if (!digits(2, oh) || !expect(':') || !digits(2, om)) return bad();
    if (oh > 23 || om > 59) return util::Failf("parsing time \"{}\": time zone offset out of range", s);
    offset = sign * (oh * 3600 + om * 60);
  }
  if (i != s.size()) return bad();
  Time t;
  t.unixSeconds = daysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second - offset;
  t.nanos = nanos;
  t.offsetSeconds = offset;
  return t;
}

void SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
  std::lock_guard lock(clockMu);
  clockFn = std::move(clock);
}

Time Now() {
  std::chrono::system_clock::time_point now;
  {
    std::lock_guard lock(clockMu);
    now = clockFn ? clockFn() : std::chrono::system_clock::now();
  }
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  Time t;
  t.unixSeconds = floorDiv(ns, 1000000000LL);
  t.nanos = static_cast<int>(ns - t.unixSeconds * 1000000000LL);
  t.offsetSeconds = localOffset(static_cast<std::time_t>(t.unixSeconds));
  return t;
}

// ---- encoding ----

namespace {

std::string quote(std::string_view s) { return util::JsonQuote(s); }

template <typename T, typename F>
void writeList(std::string& out, const std::optional<std::vector<T>>& list, F each) {
  if (!list) {
    out += "null";
    return;
  }
  out += '[';
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i) out += ',';
    each((*list)[i]);
  }
  out += ']';
}

void writeSurvivors(std::string& out, const std::optional<std::vector<Survivor>>& list) {
  writeList(out, list, [&](const Survivor& s) {
    out += fmt::format("{{\"ID\":{},\"IsPresent\":{},\"Appeal\":{},\"Health\":{}}}", quote(s.ID),
                       s.IsPresent ? "true" : "false", s.Appeal, s.Health);
  });
}

}  // namespace

std::string Encode(const Data& d) {
  std::string out;
  out.reserve(1024);
  out += "{\"Version\":" + quote(d.Version);
  out += ",\"SavedAt\":" + quote(d.SavedAt.RFC3339());
  out += ",\"Inventory\":";
  writeList(out, d.Inventory, [&](const Item& it) {
    out += fmt::format("{{\"ID\":{},\"IsPresent\":{}}}", quote(it.ID), it.IsPresent ? "true" : "false");
  });
  out += ",\"Survivors\":";
  writeSurvivors(out, d.Survivors);
  out += fmt::format(",\"Progress\":{{\"SceneName\":{},\"SceneID\":{}}}", quote(d.Progress.SceneName),
                     quote(d.Progress.SceneID));
  out += ",\"Chapter\":" + quote(d.Chapter);
  out += ",\"PlayerCharacter\":" + quote(d.PlayerCharacter);
  out += ",\"KnownCharacters\":";
  writeList(out, d.KnownCharacters, [&](const std::string& s) { out += quote(s); });
  out += ",\"Scolds\":{";
  bool first = true;
  for (const auto& [reason, status] : d.Scolds) {  // std::map: keys sorted
    if (!first) out += ',';
    first = false;
    out += quote(reason) + ":" + std::to_string(status);
  }
  out += "},\"Backlog\":";
  writeList(out, d.Backlog, [&](const ScriptKey& k) { out += quote(k); });
  out += fmt::format(",\"EffectInQueue\":{{\"Target\":{},\"Appeal\":{}}}}}\n", quote(d.EffectInQueue.Target),
                     d.EffectInQueue.Appeal);
  return out;
}

// ---- decoding ----

namespace {

using json = nlohmann::ordered_json;

// Mirrors a lenient object decoder: keys match fields without regard to case,
// unknown keys and nulls leave fields alone, and a value of the wrong type is
// reported after the rest has been decoded.
class Decoder {
 public:
  util::Status Result() const {
    if (err_) return std::unexpected(*err_);
    return {};
  }

  void typeError(const json& v, const std::string& field, const char* type) {
    if (err_) return;
    std::string kind = v.is_number() ? "number " + v.dump() : jsonType(v);
    err_ = util::Error(fmt::format("json: cannot unmarshal {} into Go struct field {} of type {}", kind, field, type));
  }
  void fail(util::Error e) {
    if (!err_) err_ = std::move(e);
  }

  void str(const json& v, std::string& into, const std::string& field) {
    if (v.is_null()) return;
    if (!v.is_string()) return typeError(v, field, "string");
    into = v.get<std::string>();
  }
  void integer(const json& v, int& into, const std::string& field) {
    if (v.is_null()) return;
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) {
          into = static_cast<int>(u);
          return;
        }
      } else {
        auto x = v.get<std::int64_t>();
        if (x >= INT_MIN && x <= INT_MAX) {
          into = static_cast<int>(x);
          return;
        }
      }
    }
    typeError(v, field, "int");
  }
  void boolean(const json& v, bool& into, const std::string& field) {
    if (v.is_null()) return;
    if (!v.is_boolean()) return typeError(v, field, "bool");
    into = v.get<bool>();
  }
  void time(const json& v, Time& into) {
    if (v.is_null()) return;
    if (!v.is_string()) return fail(util::Error("Time.UnmarshalJSON: input is not a JSON string"));
    auto t = Time::ParseRFC3339(v.get_ref<const std::string&>());
    if (!t) return fail(t.error());
    into = *t;
  }

  // Calls each(key, value) for every member; false when v is not an object.
  template <typename F>
  bool object(const json& v, const std::string& field, const char* type, F each) {
    if (v.is_null()) return true;
    if (!v.is_object()) {
      typeError(v, field, type);
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) each(it.key(), it.value());
    return true;
  }

  // A list is replaced whole; its elements start from zero values.
  template <typename T, typename F>
  void list(const json& v, std::optional<std::vector<T>>& into, const std::string& field, const char* type,
            F elem) {
    if (v.is_null()) {
      into.reset();
      return;
    }
    if (!v.is_array()) return typeError(v, field, type);
    std::vector<T> out;
    out.reserve(v.size());
    for (const auto& e : v) {
      T x{};
      elem(e, x);
      out.push_back(std::move(x));
    }
    into = std::move(out);
  }

  void item(const json& v, Item& it) {
    object(v, "Data.Inventory", "savedata.Item", [&](const std::string& k, const json& x) {
      if (util::EqualFold(k, "ID"))
        str(x, it.ID, "Item.ID");
      else if (util::EqualFold(k, "IsPresent"))
        boolean(x, it.IsPresent, "Item.IsPresent");
    });
  }
  void survivor(const json& v, Survivor& s) {
    object(v, "Survivors", "savedata.Survivor", [&](const std::string& k, const json& x) {
      if (util::EqualFold(k, "ID"))
        str(x, s.ID, "Survivor.ID");
      else if (util::EqualFold(k, "IsPresent"))
        boolean(x, s.IsPresent, "Survivor.IsPresent");
      else if (util::EqualFold(k, "Appeal"))
        integer(x, s.Appeal, "Survivor.Appeal");
      else if (util::EqualFold(k, "Health"))
        integer(x, s.Health, "Survivor.Health");
    });
  }
  void progress(const json& v, Progress& p) {
    object(v, "Progress", "savedata.Progress", [&](const std::string& k, const json& x) {
      if (util::EqualFold(k, "SceneName"))
        str(x, p.SceneName, "Progress.SceneName");
      else if (util::EqualFold(k, "SceneID"))
        str(x, p.SceneID, "Progress.SceneID");
    });
  }
  void survivors(const json& v, std::optional<std::vector<Survivor>>& into) {
    list(v, into, "Data.Survivors", "[]savedata.Survivor", [&](const json& e, Survivor& s) { survivor(e, s); });
  }

 private:
  static std::string jsonType(const json& v) {
    if (v.is_string()) return "string";
    if (v.is_boolean()) return "bool";
    if (v.is_array()) return "array";
    if (v.is_object()) return "object";
    return "null";
  }
  std::optional<util::Error> err_;
};

util::Result<json> parseObject(std::string_view text, const char* type) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    return util::Fail(e.what());
  }
  if (!j.is_object() && !j.is_null())
    return util::Failf("json: cannot unmarshal {} into Go value of type {}",
                       j.is_array() ? "array" : j.is_string() ? "string" : j.is_boolean() ? "bool" : "number", type);
  return j;
}

}  // namespace

util::Status Decode(std::string_view text, Data& d) {
  TRY_ASSIGN(auto j, parseObject(text, "savedata.Data"));
  Decoder dec;
  dec.object(j, "", "savedata.Data", [&](const std::string& k, const json& v) {
    using util::EqualFold;
    if (EqualFold(k, "Version"))
      dec.str(v, d.Version, "Data.Version");
    else if (EqualFold(k, "SavedAt"))
      dec.time(v, d.SavedAt);
    else if (EqualFold(k, "Inventory"))
      dec.list(v, d.Inventory, "Data.Inventory", "[]savedata.Item", [&](const json& e, Item& it) { dec.item(e, it); });
    else if (EqualFold(k, "Survivors"))
      dec.survivors(v, d.Survivors);
    else if (EqualFold(k, "Progress"))
      dec.progress(v, d.Progress);
    else if (EqualFold(k, "Chapter"))
      dec.str(v, d.Chapter, "Data.Chapter");
    else if (EqualFold(k, "PlayerCharacter"))
      dec.str(v, d.PlayerCharacter, "Data.PlayerCharacter");
    else if (EqualFold(k, "KnownCharacters"))
      dec.list(v, d.KnownCharacters, "Data.KnownCharacters", "[]string",
               [&](const json& e, std::string& s) { dec.str(e, s, "Data.KnownCharacters"); });
    else if (EqualFold(k, "Scolds")) {
      // Merged: the entries named replace or add, the others stay.
      if (v.is_null()) {
        d.Scolds.clear();
        return;
      }
      dec.object(v, "Data.Scolds", "savedata.Scolds", [&](const std::string& reason, const json& x) {
        int status = d.Scolds.count(reason) ? d.Scolds[reason] : 0;
        dec.integer(x, status, "Data.Scolds");
        d.Scolds[reason] = status;
      });
    } else if (EqualFold(k, "Backlog"))
      dec.list(v, d.Backlog, "Data.Backlog", "[]savedata.ScriptKey",
               [&](const json& e, ScriptKey& s) { dec.str(e, s, "Data.Backlog"); });
    else if (EqualFold(k, "EffectInQueue"))
      dec.object(v, "Data.EffectInQueue", "savedata.ItemEffect", [&](const std::string& k2, const json& x) {
        if (EqualFold(k2, "Target"))
          dec.str(x, d.EffectInQueue.Target, "ItemEffect.Target");
        else if (EqualFold(k2, "Appeal"))
          dec.integer(x, d.EffectInQueue.Appeal, "ItemEffect.Appeal");
      });
  });
  return dec.Result();
}

util::Status DecodeSlot(std::string_view text, Slot& s) {
  TRY_ASSIGN(auto j, parseObject(text, "savedata.Slot"));
  Decoder dec;
  dec.object(j, "", "savedata.Slot", [&](const std::string& k, const json& v) {
    if (util::EqualFold(k, "Version"))
      dec.str(v, s.Version, "Slot.Version");
    else if (util::EqualFold(k, "Progress"))
      dec.progress(v, s.Progress);
    else if (util::EqualFold(k, "Survivors"))
      dec.survivors(v, s.Survivors);
    else if (util::EqualFold(k, "SavedAt"))
      dec.time(v, s.SavedAt);
  });
  return dec.Result();
}

// ---- files ----

namespace {

std::string slotDir() { return std::string(kSavesDir) + "/" + settings::Current.Lang; }

}  // namespace

std::string SlotPath(int slot) { return slotDir() + "/" + std::to_string(slot) + ".json"; }

util::Status Data::Load(int slot) {
  TRY(platform::MakeDirs(slotDir()));
  TRY_ASSIGN(auto content, platform::ReadWholeFile(SlotPath(slot)));
  // Decoded into a copy so a bad file never leaves a half-loaded game behind.
  Data next = *this;
  TRY(Decode(content, next));
  *this = std::move(next);
  return {};
}

util::Status Data::Save(int slot) const {
  Data copy = *this;
  copy.SavedAt = Now();
  copy.Version = kCurrentVersion;
  TRY(platform::MakeDirs(slotDir()));
  return platform::WriteFileAtomic(SlotPath(slot), Encode(copy));
}

std::pair<Data, util::Status> New() {
  Data d;
  auto content = lib::ReadFile("data/initial.json");
  if (!content) return {std::move(d), util::WrapFail(content.error(), "failed to read initial resource data")};
  if (auto st = Decode(*content, d); !st)
    return {std::move(d), util::WrapFail(st.error(), "failed to unmarshal initial resource json")};
  return {std::move(d), {}};
}

util::Result<std::map<int, Slot>> LoadSlotInfos() {
  std::map<int, Slot> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(slotDir(), ec)) return out;  // no folder: no slots
  for (int n = 1; n <= kSlotCount; ++n) {
    std::string path = SlotPath(n);
    auto content = platform::ReadWholeFile(path);
    if (!content) {
      if (content.error().Is(util::ErrorKind::NotExist)) continue;
      util::log::Printf("skipped save slot {}: {}", path, content.error().Text());
      continue;
    }
    Slot s;
    if (auto st = DecodeSlot(*content, s); !st) {
      util::log::Printf("skipped save slot {}: {}", path, st.error().Text());
      continue;
    }
    out[n] = std::move(s);
  }
  return out;
}

}  // namespace game::savedata
