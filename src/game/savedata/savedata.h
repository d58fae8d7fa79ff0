#pragma once
// The lasting state of a running game, its new-game file and its slot files.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace game::savedata {

using FaceID = std::string;
using ItemID = std::string;
using Version = std::string;
using ScoldStatus = int;

inline constexpr const char* kCurrentVersion = "0.0.1";
inline constexpr const char* kSavesDir = "SavesDir";
inline constexpr int kSlotCount = 30;
// Appeal, Health and a pending gift's Appeal are held to -kPointsLimit ..
// kPointsLimit when read, far beyond any the game reaches, so that sums of
// them (appeal plus a gift) stay far inside int.
inline constexpr int kPointsLimit = 999;
// A survivor at this appeal or more is full: the judge picks the first one,
// and the day screen shows such an appeal in the alarm colour.
inline constexpr int kFullAppeal = 50;
constexpr bool IsFullAppeal(int appeal) { return appeal >= kFullAppeal; }

struct Item {
  ItemID ID;
  bool IsPresent = false;
  bool operator==(const Item&) const = default;
};

struct Survivor {
  FaceID ID;
  bool IsPresent = false;
  int Appeal = 0;
  int Health = 0;
  bool IsFull() const { return IsFullAppeal(Appeal); }
  bool IsInsane() const { return Health < 1; }
  bool operator==(const Survivor&) const = default;
};

struct Progress {
  std::string SceneName;
  std::string SceneID;
  bool operator==(const Progress&) const = default;
};

using ScriptKey = std::string;
ScriptKey NewScriptKey(const std::string& page, int index);
// (page, index, ok): ok is false for a key without "-".
struct ParsedKey {
  std::string page;
  int index = 0;
  bool ok = false;
};
ParsedKey Parse(const ScriptKey& key);

struct Scolds : std::map<std::string, ScoldStatus> {
  void Add(const std::string& reason);
};

struct ItemEffect {
  FaceID Target;
  int Appeal = 0;
  bool operator==(const ItemEffect&) const = default;
};

// Wall-clock time with nanoseconds and the UTC offset it was taken in. The
// default value is the zero time (0001-01-01T00:00:00Z): a slot without a
// save time.
struct Time {
  static constexpr long long kZeroUnix = -62135596800LL;
  long long unixSeconds = kZeroUnix;
  int nanos = 0;
  int offsetSeconds = 0;  // local offset from UTC when taken
  bool operator==(const Time&) const = default;

  bool IsZero() const { return unixSeconds == kZeroUnix && nanos == 0; }
  // The wall clock in the time's own offset.
  struct Clock {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  };
  Clock Wall() const;
  // "2008-10-04T21:05:09.5+09:00": fraction trimmed, "Z" for UTC. An offset
  // that RFC 3339 cannot write (not whole minutes, or a day or more: time
  // zones may have either) is written as the same instant in UTC.
  std::string RFC3339() const;
  // Also reads offsets of 24 to 99 hours, which earlier versions wrote.
  static util::Result<Time> ParseRFC3339(std::string_view text);
};

// The current local time. Tests fix the instant with SetClock (nullptr
// restores the system clock); the offset follows the process time zone (TZ).
Time Now();
void SetClock(std::function<std::chrono::system_clock::time_point()> clock);

struct Data {
  savedata::Version Version;
  Time SavedAt;
  std::optional<std::vector<Item>> Inventory;  // nullopt: absent (written as null)
  std::optional<std::vector<Survivor>> Survivors;
  savedata::Progress Progress;
  std::string Chapter;
  FaceID PlayerCharacter;
  std::optional<std::vector<std::string>> KnownCharacters;
  savedata::Scolds Scolds;
  std::optional<std::vector<ScriptKey>> Backlog;
  ItemEffect EffectInQueue;

  // Reads slot `slot` of the settings language over this record. A slot the
  // slot check refuses (see SetSlotCheck) is "corrupt slot file <path>:
  // <why>". On any error the record is left as it was.
  util::Status Load(int slot);
  // Writes a copy stamped with the current time and version; the slot file is
  // replaced atomically, so a failed write keeps the previous save.
  util::Status Save(int slot) const;
};

struct Slot {
  savedata::Version Version;
  savedata::Progress Progress;
  std::optional<std::vector<Survivor>> Survivors;
  Time SavedAt;
  // The file is there but cannot be resumed: unreadable, not a slot, or
  // refused by the slot check. Only the number and the save time (when it
  // was read) are worth showing.
  bool Damaged = false;
};

// The new-game data; the record is handed back (as far as it was filled) with the error.
std::pair<Data, util::Status> New();

// The slot a file holds, as the menu lists it; nullopt when there is no file.
// `bytes` gets the size of what was read.
std::optional<Slot> ReadSlot(int slot, std::size_t* bytes = nullptr);

// The slot list of the menu. Large slot files take a while to decode, so it
// is read a few files per update (ReadSome), lowest number first: a slot not
// read yet shows as unknown for an update or two.
class SlotList {
 public:
  // Bytes of slot files decoded by one ReadSome (at least one file is).
  static constexpr std::size_t kReadBudget = 256 * 1024;

  // An empty list with nothing left to read.
  SlotList() = default;

  // Every slot, or one, is to be read again.
  void Reread();
  void Reread(int slot);
  // Reads slots not read yet until `budget` bytes have been read.
  void ReadSome(std::size_t budget = kReadBudget);
  void ReadAll();
  bool IsRead(int slot) const;
  bool IsComplete() const;

  // The slots that were read and have a file (damaged ones too).
  const Slot* Find(int slot) const;
  std::size_t size() const { return slots_.size(); }
  bool contains(int slot) const { return slots_.contains(slot); }
  std::size_t count(int slot) const { return slots_.count(slot); }
  const Slot& at(int slot) const { return slots_.at(slot); }
  const std::map<int, Slot>& All() const { return slots_; }
  // Puts a slot as read (tests, and a list built by hand).
  void Set(int slot, Slot s);

  // A UI text key (section "menu") the menu shows once: the scene manager
  // leaves one here when a load or save asked from this list failed.
  std::string Notice;

 private:
  std::map<int, Slot> slots_;
  std::vector<int> unread_;  // ascending
};

// Every slot file there is, read at once (damaged ones marked so). A file
// that cannot be read or decoded is logged and listed as damaged; a missing
// folder lists nothing.
std::map<int, Slot> LoadSlotInfos();
// Whether any slot file exists, without reading one.
bool HasSlotFiles();

// Whether a decoded slot can be resumed: its scene and script exist and the
// scene can use what it holds. The scene manager installs the check (the
// scenes and catalogues are its own); without one every slot passes.
// nullptr removes it.
using SlotCheck = std::function<util::Status(const Data&)>;
void SetSlotCheck(SlotCheck check);

// "SavesDir/<lang>/<slot>.json" for the settings language.
std::string SlotPath(int slot);

// The slot file format: one line of JSON and a line feed.
std::string Encode(const Data& d);
// Decodes a JSON object over `into` (keys without regard to case, unknown keys
// ignored, Scolds merged). `into` may be partly changed on error.
util::Status Decode(std::string_view text, Data& into);
util::Status DecodeSlot(std::string_view text, Slot& into);

}  // namespace game::savedata
