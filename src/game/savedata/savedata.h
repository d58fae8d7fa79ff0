#pragma once
// The lasting state of a running game, its new-game file and its slot files.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/util/errors.h"

namespace game::savedata {

using FaceID = std::string;
using ItemID = std::string;
using Version = std::string;
using ScoldStatus = int;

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
  bool IsFull() const { return Appeal > 49; }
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

// Wall-clock time with nanoseconds and the UTC offset it was taken in.
struct Time {
  long long unixSeconds = 0;
  int nanos = 0;
  int offsetSeconds = 0;  // local offset from UTC when taken
  bool operator==(const Time&) const = default;
};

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

  util::Status Load(int slot);
  util::Status Save(int slot) const;
};

struct Slot {
  savedata::Version Version;
  savedata::Progress Progress;
  std::optional<std::vector<Survivor>> Survivors;
  Time SavedAt;
};

// The new-game data; the record is handed back (as far as it was filled) with the error.
std::pair<Data, util::Status> New();
util::Result<std::map<int, Slot>> LoadSlotInfos();

}  // namespace game::savedata
