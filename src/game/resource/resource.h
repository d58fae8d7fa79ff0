#pragma once
// The game's data catalogues: speakers, items, faces, night replies, scolds
// (one set per language) and the music loop points (one table). Load(lang)
// fills process-wide tables that scripts and screens read by id.
#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/layout/day/layout.h"
#include "base/errors.h"
#include "game/util/tick.h"
#include "platform/graphics.h"

namespace game::resource {

using CandidateID = std::string;
using FaceID = std::string;
using ItemID = std::string;
using ScoldReason = std::string;

// 8 bits a channel, straight (not premultiplied) alpha.
struct RGBA {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
  platform::Color ToColor() const { return platform::Color::RGBA8(R, G, B, A); }
  bool operator==(const RGBA&) const = default;
};

// A rectangle in the day layout's logical units (960 x 540 grid).
using Box = layout::Box;

struct Candidate {
  CandidateID ID;
  std::string Name;
};

struct Face {
  FaceID ID;
  std::string Name;
  RGBA Color;
  Box Position;  // the hit area in the day room; -1 everywhere when not in the room
};

struct ItemQuoteStatement {
  FaceID Speaker;
  std::string Statement;
  bool operator==(const ItemQuoteStatement&) const = default;
};
using ItemQuote = std::vector<ItemQuoteStatement>;

struct ItemEffect {
  int Appeal = 0;
};

struct Item {
  ItemID ID;
  std::string Name;
  Box Position;
  std::string Description;
  std::vector<ItemQuote> Quotes;
  ItemEffect Effect;

  // The first quote set whose speakers are all among `survivors` (an empty
  // set qualifies at once); an empty set when none does.
  ItemQuote GetQuote(const std::vector<FaceID>& survivors) const;
};

struct ItemFile {
  std::vector<Item> Items;
};

struct Speaker {
  std::string ID;
  std::string Name;  // empty for the narration speaker "m"
  RGBA Color;        // always opaque
};

struct Scold {
  ScoldReason Reason;
  std::string Quote;
};

struct MusicInfo {
  std::string Directory;
  std::string ID;
  std::string Name;
  float LoopBeginsAt = 0;  // seconds; -1 when the field is empty
  float LoopEndsAt = 0;    // not above 0: the track plays once
};

// Process-wide tables, read directly by their users (or through the Get
// helpers, which give an empty record for a missing id).
extern std::unordered_map<std::string, Speaker> AllSpeakers;
extern std::unordered_map<ItemID, Item> AllItems;
extern std::unordered_map<FaceID, Face> AllFaces;
extern std::unordered_map<CandidateID, Candidate> AllCandidates;

// True once one Load has succeeded; only Reset sets it back.
bool IsLoaded();

// Loads speakers, items, faces, candidates, music infos and scolds in that
// order; the first failure is returned as "failed to load <kind> resource:
// <cause>". The tables are replaced only when all of them loaded: after a
// failure every table is still the last language's.
util::Status Load(const std::string& lang);

MusicInfo Music(const std::string& directory, const std::string& id);
Scold GetScold(const ScoldReason& reason);
const Speaker& GetSpeaker(const std::string& id);
const Item& GetItem(const ItemID& id);
const Face& GetFace(const FaceID& id);
const Candidate& GetCandidate(const CandidateID& id);

// The in-game date of day `id` for the scene "day": 4 October 2008 00:00 UTC
// plus (id - 1) days. Other scenes get the zero time point (1970-01-01 UTC).
std::chrono::sys_seconds Time(int id, const std::string& sceneName, const util::TickCounter& tick);

// Empties every table and clears IsLoaded (tests; tools checking one
// language after another).
void Reset();

// Items of an items.json text (keys without regard to case).
util::Result<ItemFile> DecodeItemFile(std::string_view text);

}  // namespace game::resource
