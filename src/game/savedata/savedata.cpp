/*
 * Turns save records into JSON and back, handles time stamps with their UTC offset, and reads and
 * writes the numbered slot files of the current language. Encode writes every field in a fixed
 * order, while Decode reads over an existing record so keys absent from a file keep the values
 * already there; Data::Load relies on that, decoding a file once from zero values to check it and
 * once over a copy of the record. Time values hold Unix seconds, nanoseconds and an offset, and
 * are formatted and parsed as RFC 3339 text. SlotList reads slot summaries in budgeted batches,
 * keeping the slots still to read in a sorted vector that its lookups search by bisection.
 */
#include "game/savedata/savedata.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <mutex>


#include "base/calendar.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/files.h"

namespace game::savedata {

// NewScriptKey("intro", 3) gives "intro-3", which Parse turns back into the page "intro" and index
// 3.
ScriptKey NewScriptKey(const std::string& page, int index) { return page + "-" + std::to_string(index); }

// Only the text up to the next dash counts as the number: "a-12-x" gives index 12, "a-b" gives 0
// since b is no number, and "a" with no dash gives the whole key, 0 and false.
ParsedKey Parse(const ScriptKey& key) {
  auto dash = key.find('-');
  if (dash == std::string::npos) return {key, 0, false};
  ParsedKey p{key.substr(0, dash), 0, true};
  auto next = key.find('-', dash + 1);
  std::string num = key.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
  p.index = util::ParseInt(num).value_or(0);
  return p;
}

// A reason added for the first time is stored as 0 and a second Add raises it to 1; later calls
// leave it at 1.
void Scolds::Add(const std::string& reason) {
  auto it = find(reason);
  if (it == end())
    (*this)[reason] = 0;
  else if (it->second != 1)
    it->second += 1;
}

// ---- time ----

namespace {

// Guards clockFn, which SetClock may replace while another thread calls Now.
std::mutex clockMu;
std::function<std::chrono::system_clock::time_point()> clockFn;

// The offset from UTC of the process time zone at instant t.
int localOffset(std::time_t t) {
  // Rebuilds the local wall time as a second count from the epoch as if it were UTC and subtracts
  // t: at UTC+9 the local count is t + 32400, giving 32400.
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  // tzset makes a changed TZ setting take effect before localtime_r reads it.
  tzset();
  localtime_r(&t, &tm);
#endif
  long long local = util::DaysFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday) * 86400 + tm.tm_hour * 3600LL +
                    tm.tm_min * 60LL + tm.tm_sec;
  return static_cast<int>(local - static_cast<long long>(t));
}

}  // namespace

Time::Clock Time::Wall() const {
  long long local = unixSeconds + offsetSeconds;
  // FloorDiv keeps secs in 0 to 86399 before 1970 too: a local count of -1 gives day -1 and 86399
  // seconds, 23:59:59 on 31 December 1969.
  long long days = util::FloorDiv(local, 86400);
  long long secs = local - days * 86400;
  const util::CivilDate date = util::CivilFromDays(days);
  Clock c;
  c.year = static_cast<int>(date.year);
  c.month = date.month;
  c.day = date.day;
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  return c;
}

std::string Time::RFC3339() const {
  // An offset that is not whole minutes, or is a day or more, has no hh:mm form, so the time is
  // written as the same instant in UTC with a Z.
  if (offsetSeconds % 60 != 0 || offsetSeconds <= -86400 || offsetSeconds >= 86400) {
    Time utc = *this;
    utc.offsetSeconds = 0;
    return utc.RFC3339();
  }
  Clock c = Wall();
  std::string out = fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", c.year, c.month, c.day, c.hour,
                                c.minute, c.second);
  if (nanos != 0) {
    // Nine digits with trailing zeros dropped: 500000000 ns becomes ".5" and 1000 ns ".000001".
    std::string frac = fmt::format("{:09d}", nanos);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += "." + frac;
  }
  if (offsetSeconds == 0) {
    out += "Z";
  } else {
    // An offset of -19800 seconds is -330 minutes, written "-05:30".
    int off = offsetSeconds / 60;  // whole minutes, as RFC 3339 has them
    char sign = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    out += fmt::format("{}{:02d}:{:02d}", sign, off / 60, off % 60);
  }
  return out;
}

util::Result<Time> Time::ParseRFC3339(std::string_view s) {
  auto bad = [&]() { return util::Failf("not a date and time (RFC 3339): \"{}\"", s); };
  std::size_t i = 0;
  // Reads exactly n digits at i and moves i past them; a short or non-digit run fails without
  // moving i.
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
  // Takes one character that is a, or b when b is given, so both "T" and "t", and both "Z" and
  // "z", are accepted.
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
  // A second of 60 is refused, and 29 February passes only in a year DaysInMonth counts as leap.
  if (month < 1 || month > 12 || day < 1 || day > util::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return util::Failf("date or time out of range: \"{}\"", s);
  int nanos = 0;
  if (expect('.')) {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Digits past the ninth are read but dropped, so the fraction is truncated: ".1234567891"
      // gives 123456789 ns, and ".5" is scaled up to 500000000.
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
    // The offset hours are limited only by their two digits, so +99:00 parses; RFC3339 would write
    // such a time back in UTC.
    if (om > 59) return util::Failf("time zone offset out of range: \"{}\"", s);
    offset = sign * (oh * 3600 + om * 60);
  }
  if (i != s.size()) return bad();
  Time t;
  // The stored instant is the wall time minus the offset: 09:00 at +09:00 is 00:00 UTC.
  t.unixSeconds = util::DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second - offset;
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
    // A function set through SetClock stands in for the system clock on every later call; an empty
    // one brings the system clock back.
    now = clockFn ? clockFn() : std::chrono::system_clock::now();
  }
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  Time t;
  // Floor division keeps nanos in 0 to 999999999 even for a time point before 1970.
  t.unixSeconds = util::FloorDiv(ns, 1000000000LL);
  t.nanos = static_cast<int>(ns - t.unixSeconds * 1000000000LL);
  // The offset is the process time zone's at this very instant, so it follows daylight saving.
  t.offsetSeconds = localOffset(static_cast<std::time_t>(t.unixSeconds));
  return t;
}

// ---- encoding ----

namespace {

std::string quote(std::string_view s) { return util::JsonQuote(s); }

template <typename T, typename F>
void writeList(std::string& out, const std::optional<std::vector<T>>& list, F each) {
  // An absent list is written as null, an empty one as [].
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

// Keys come out in one fixed order with no spacing, followed by a newline; SavedAt goes through
// RFC3339, so an offset it cannot express is written as UTC.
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
  // The doubled braces are fmt escapes; the final pair of closing braces ends EffectInQueue and
  // then the whole object.
  out += fmt::format(",\"EffectInQueue\":{{\"Target\":{},\"Appeal\":{}}}}}\n", quote(d.EffectInQueue.Target),
                     d.EffectInQueue.Appeal);
  return out;
}

// ---- decoding ----

namespace {

using util::JsonDecoder;
using util::JsonValue;

void decodeTime(JsonDecoder& dec, const JsonValue& v, Time& into) {
  // A null keeps the time `into` already held; a string that does not parse puts ParseRFC3339's
  // message into dec and leaves `into` unchanged.
  if (v.is_null()) return;
  if (!v.is_string()) return dec.TypeError(v, "a date and time");
  auto t = Time::ParseRFC3339(v.get_ref<const std::string&>());
  if (!t) return dec.Fail(t.error().Text());
  into = *t;
}

void decodeProgress(JsonDecoder& dec, const JsonValue& v, Progress& p) {
  dec.Object(v, {
      {"SceneName", [&](const JsonValue& x) { dec.String(x, p.SceneName); }},
      {"SceneID", [&](const JsonValue& x) { dec.String(x, p.SceneID); }},
  });
}

// A whole number held to the points range.
void points(JsonDecoder& dec, const JsonValue& v, int& into) {
  dec.Int(v, into);
  // Clamped after decoding, so an out-of-range number in a file is pulled to the nearer limit
  // rather than refused.
  into = std::clamp(into, -kPointsLimit, kPointsLimit);
}

void decodeSurvivors(JsonDecoder& dec, const JsonValue& v, std::optional<std::vector<Survivor>>& into) {
  dec.List(v, into, [&](const JsonValue& e, Survivor& s) {
    dec.Object(e, {
        {"ID", [&](const JsonValue& x) { dec.String(x, s.ID); }},
        {"IsPresent", [&](const JsonValue& x) { dec.Bool(x, s.IsPresent); }},
        {"Appeal", [&](const JsonValue& x) { points(dec, x, s.Appeal); }},
        {"Health", [&](const JsonValue& x) { points(dec, x, s.Health); }},
    });
  });
}

void decodeStrings(JsonDecoder& dec, const JsonValue& v, std::optional<std::vector<std::string>>& into) {
  dec.List(v, into, [&](const JsonValue& e, std::string& s) { dec.String(e, s); });
}

}  // namespace

// Each field is written into `d` as it decodes, over its current value; keys absent from the text
// leave their fields as they were.
util::Status Decode(std::string_view text, Data& d) {
  TRY_ASSIGN(auto root, util::ParseJson(text));
  JsonDecoder dec;
  dec.Object(root, {
      {"Version", [&](const JsonValue& v) { dec.String(v, d.Version); }},
      {"SavedAt", [&](const JsonValue& v) { decodeTime(dec, v, d.SavedAt); }},
      {"Inventory",
       [&](const JsonValue& v) {
         dec.List(v, d.Inventory, [&](const JsonValue& e, Item& it) {
           dec.Object(e, {
               {"ID", [&](const JsonValue& x) { dec.String(x, it.ID); }},
               {"IsPresent", [&](const JsonValue& x) { dec.Bool(x, it.IsPresent); }},
           });
         });
       }},
      {"Survivors", [&](const JsonValue& v) { decodeSurvivors(dec, v, d.Survivors); }},
      {"Progress", [&](const JsonValue& v) { decodeProgress(dec, v, d.Progress); }},
      {"Chapter", [&](const JsonValue& v) { dec.String(v, d.Chapter); }},
      {"PlayerCharacter", [&](const JsonValue& v) { dec.String(v, d.PlayerCharacter); }},
      {"KnownCharacters", [&](const JsonValue& v) { decodeStrings(dec, v, d.KnownCharacters); }},
      {"Scolds",
       [&](const JsonValue& v) {
         // Merged: the reasons named are set, the others stay.
         if (v.is_null()) d.Scolds.clear();
         dec.Members(v, [&](const std::string& reason, const JsonValue& x) {
           // A status is 0 or 1 (Scolds::Add).
           int& status = d.Scolds[reason];
           dec.Int(x, status);
           status = std::clamp(status, 0, 1);
         });
       }},
      {"Backlog", [&](const JsonValue& v) { decodeStrings(dec, v, d.Backlog); }},
      {"EffectInQueue",
       [&](const JsonValue& v) {
         dec.Object(v, {
             {"Target", [&](const JsonValue& x) { dec.String(x, d.EffectInQueue.Target); }},
             {"Appeal", [&](const JsonValue& x) { points(dec, x, d.EffectInQueue.Appeal); }},
         });
       }},
  });
  return dec.Result();
}

// Only the four summary keys are handled, each the same way Decode handles it.
util::Status DecodeSlot(std::string_view text, Slot& s) {
  TRY_ASSIGN(auto root, util::ParseJson(text));
  JsonDecoder dec;
  dec.Object(root, {
      {"Version", [&](const JsonValue& v) { dec.String(v, s.Version); }},
      {"Progress", [&](const JsonValue& v) { decodeProgress(dec, v, s.Progress); }},
      {"Survivors", [&](const JsonValue& v) { decodeSurvivors(dec, v, s.Survivors); }},
      {"SavedAt", [&](const JsonValue& v) { decodeTime(dec, v, s.SavedAt); }},
  });
  return dec.Result();
}

// ---- files ----

namespace {

// With the language "x", slot 2 lives at kSavesDir/x/2.json.
std::string slotDir() { return std::string(kSavesDir) + "/" + settings::Current.Lang; }

SlotCheck slotCheck;

// Until SetSlotCheck is given a function, every decoded record passes.
util::Status checkSlot(const Data& d) { return slotCheck ? slotCheck(d) : util::Status{}; }

// Slots are kept per language; before one is chosen (a fresh start after the
// exhibition card) there is no slot folder to read or write.
util::Status checkLanguage() {
  if (settings::Current.Lang.empty()) return util::Fail("no language chosen yet, so there are no slots");
  return {};
}

// A slot file decoded on its own (missing keys at their zero values) and
// checked: what the slot list shows and what a load may take.
util::Result<Data> decodeChecked(std::string_view content) {
  Data d;
  TRY(Decode(content, d));
  TRY(checkSlot(d));
  return d;
}

}  // namespace

void SetSlotCheck(SlotCheck check) { slotCheck = std::move(check); }

std::string SlotPath(int slot) { return slotDir() + "/" + std::to_string(slot) + ".json"; }

util::Status Data::Load(int slot) {
  TRY(checkLanguage());
  // The slot folder is created even for a read.
  TRY(platform::MakeDirs(slotDir()));
  TRY_ASSIGN(auto content, platform::ReadWholeFile(SlotPath(slot), platform::kSlotFileLimit));
  // The file must be playable on its own; it is then read over the record
  // (missing keys keep their values), into a copy so that a bad file never
  // leaves a half-loaded game behind.
  TRY_WRAP(decodeChecked(content), "corrupt slot file {}", SlotPath(slot));
  Data next = *this;
  TRY(Decode(content, next));
  *this = std::move(next);
  return {};
}

util::Status Data::Save(int slot) const {
  // The stamps go on a copy, so the record itself keeps its old SavedAt and Version; the language
  // check follows the stamping but comes before any file is touched.
  Data copy = *this;
  copy.SavedAt = Now();
  copy.Version = kCurrentVersion;
  TRY(checkLanguage());
  TRY(platform::MakeDirs(slotDir()));
  return platform::WriteFileAtomic(SlotPath(slot), Encode(copy));
}

std::pair<Data, util::Status> New() {
  Data d;
  auto content = lib::ReadFile("data/initial.json");
  // The Data comes back beside the status even on a failure, so the caller always receives a
  // record.
  if (!content) return {std::move(d), util::WrapFail(content.error(), "failed to read initial resource data")};
  if (auto st = Decode(*content, d); !st)
    return {std::move(d), util::WrapFail(st.error(), "failed to unmarshal initial resource json")};
  return {std::move(d), {}};
}

std::optional<Slot> ReadSlot(int n, std::size_t* bytes) {
  // `bytes` stays 0 unless the file was read, and is then its size, which SlotList counts against
  // its budget.
  if (bytes) *bytes = 0;
  if (settings::Current.Lang.empty()) return std::nullopt;
  const std::string path = SlotPath(n);
  auto content = platform::ReadWholeFile(path, platform::kSlotFileLimit);
  if (!content) {
    // A missing file is an empty slot; any other read error marks the slot damaged.
    if (content.error().Is(util::ErrorKind::NotExist)) return std::nullopt;
    util::log::Printf("damaged save slot {}: {}", path, content.error().Text());
    Slot damaged;
    damaged.Damaged = true;
    return damaged;
  }
  if (bytes) *bytes = content->size();
  auto d = decodeChecked(*content);
  if (!d) {
    util::log::Printf("damaged save slot {}: {}", path, d.error().Text());
    // The save time still tells the player which save this was.
    Slot summary;
    (void)DecodeSlot(*content, summary);  // as much as decodes; the damage is logged above
    Slot damaged;
    damaged.SavedAt = summary.SavedAt;
    damaged.Damaged = true;
    return damaged;
  }
  // Only the summary fields are kept from the full decode.
  return Slot{d->Version, d->Progress, std::move(d->Survivors), d->SavedAt, false};
}

void SlotList::Reread() {
  // Drops every read slot and lists 1 to kSlotCount as unread in ascending order; unread_ stays
  // sorted and free of duplicates, which the bisections in Reread(int), IsRead and Set rely on.
  slots_.clear();
  unread_.clear();
  for (int n = 1; n <= kSlotCount; ++n) unread_.push_back(n);
}

void SlotList::Reread(int slot) {
  // A number outside 1 to kSlotCount is ignored.
  if (slot < 1 || slot > kSlotCount) return;
  slots_.erase(slot);
  auto at = std::lower_bound(unread_.begin(), unread_.end(), slot);
  if (at == unread_.end() || *at != slot) unread_.insert(at, slot);
}

void SlotList::ReadSome(std::size_t budget) {
  std::size_t spent = 0;
  std::size_t done = 0;
  // At least one slot is read per call, even with a budget of 0, so ReadAll always advances; after
  // that reading stops once the bytes spent reach the budget. With a budget of 1000 and 600-byte
  // files, slots 1 and 2 are read (600, then 1200) and the rest wait.
  while (done < unread_.size() && (done == 0 || spent < budget)) {
    const int n = unread_[done++];
    std::size_t bytes = 0;
    // An empty slot costs 0 bytes and leaves no entry, so Find gives nullptr for it while IsRead
    // is true.
    if (auto s = ReadSlot(n, &bytes)) slots_[n] = std::move(*s);
    spent += bytes;
  }
  unread_.erase(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(done));
}

void SlotList::ReadAll() {
  while (!IsComplete()) ReadSome();
}

bool SlotList::IsRead(int slot) const { return !std::binary_search(unread_.begin(), unread_.end(), slot); }
bool SlotList::IsComplete() const { return unread_.empty(); }

const Slot* SlotList::Find(int slot) const {
  auto it = slots_.find(slot);
  return it == slots_.end() ? nullptr : &it->second;
}

// Stores a slot already known and marks it read, so a later ReadSome will not read that slot's
// file over it.
void SlotList::Set(int slot, Slot s) {
  slots_[slot] = std::move(s);
  auto at = std::lower_bound(unread_.begin(), unread_.end(), slot);
  if (at != unread_.end() && *at == slot) unread_.erase(at);
}

std::map<int, Slot> LoadSlotInfos() {
  std::error_code ec;
  // The error_code overload does not throw; a folder that is missing or cannot be checked counts
  // as none, and no slot is read.
  if (!std::filesystem::is_directory(slotDir(), ec)) return {};  // no folder: no slots
  SlotList list;
  list.Reread();
  list.ReadAll();
  return list.All();
}

bool HasSlotFiles() {
  // Any existing slot file counts, damaged or not; nothing is read or decoded.
  if (settings::Current.Lang.empty()) return false;
  std::error_code ec;
  for (int n = 1; n <= kSlotCount; ++n)
    if (std::filesystem::exists(SlotPath(n), ec)) return true;
  return false;
}

}  // namespace game::savedata
