/*
 * Implements each command kind's Load: it reads the row by index, checks field counts and allowed
 * values, looks ids up in the given Catalogs, and fills the struct's fields. Helpers in the
 * anonymous namespace do the shared work: need for field counts, oneOf and contains for
 * membership, split for '|' lists, and checkSeconds for the wait range. Failures return a
 * util::Status from Failf, usually quoting the row with FormatRow, and TRY passes a helper's
 * failure through unchanged. Some Loads clear their strings or vectors first, so a struct reused
 * for a second row does not keep values from the first.
 */
#include "game/script/command.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <optional>

#include "base/number.h"

namespace game::script {
namespace {

using lib::FormatRow;

// Every kind reads fields by index; a short row is an authoring error, never
// an out-of-range read.
util::Status need(const Record& row, std::size_t fields) {
  // An empty status is success; e.g. a two-field row given need(row, 3) fails reporting 2 fields
  // against 3.
  if (row.size() >= fields) return {};
  return util::Failf("row {} has {} fields, needs {}", FormatRow(row), row.size(), fields);
}

// Exact, case-sensitive comparison against a short literal list.
bool oneOf(std::string_view s, std::initializer_list<std::string_view> values) {
  return std::find(values.begin(), values.end(), s) != values.end();
}

// Splits on every '|' and always yields at least one piece, keeping empty ones: "a|b" gives
// {"a","b"}, "" gives {""}, "a|" gives {"a",""}.
std::vector<std::string> split(std::string_view s) {
  std::vector<std::string> out;
  while (true) {
    auto bar = s.find('|');
    out.emplace_back(s.substr(0, bar));
    if (bar == std::string_view::npos) return out;
    // Drops the piece and its bar so the next search starts after them.
    s.remove_prefix(bar + 1);
  }
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Seconds become updates at 30 a second; keep that product in range.
util::Status checkSeconds(const Record& row, int seconds) {
  // INT_MAX / 30 is the largest count whose product with 30 fits; with a 32-bit int, 71582788
  // passes (2147483640) and 71582789 fails. Division truncates toward zero, so the negative bound
  // works the same way.
  if (seconds > INT_MAX / 30 || seconds < INT_MIN / 30) return util::Failf("wait seconds out of range: {}", FormatRow(row));
  return {};
}

// Static, so Message() can hand out a reference that stays valid after the call.
const std::string kEmpty;

}  // namespace

// ---- Shared ----------------------------------------------------------------------

util::Status Say::Load(const Record& row, const Catalogs& c) {
  // Exactly two fields, the speaker word and the statement; a third field fails, even an empty
  // one.
  if (row.size() != 2) return util::Failf("invalid say row: {}", FormatRow(row));
  // The speaker is checked against c here, so a direct Load call rejects unknown speakers even
  // when the kind was not picked through the speaker lookup.
  if (!c.HasSpeaker(row[0])) return util::Failf("speaker or command not found: {} in `{}`", row[0], FormatRow(row));
  SpeakerID = row[0];
  Statement = row[1];
  return {};
}

util::Status Know::Load(const Record& row, const Catalogs& c) {
  TRY(need(row, 2));
  // The target is looked up among speakers, not faces.
  if (!c.HasSpeaker(row[1])) return util::Failf("unknown know target: {}", row[1]);
  Target = row[1];
  return {};
}

util::Status Skit::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  ID = row[1];
  return {};
}

util::Status Label::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Name = row[1];
  // Missing option fields become empty; fields past index 3 are ignored.
  Option = row.size() > 2 ? row[2] : "";
  Suboption = row.size() > 3 ? row[3] : "";
  return {};
}

util::Status Jump::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Destination = row[1];
  return {};
}

util::Status If::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 3));
  ID = row[1];
  // The predicate is checked before the object field is required, so "if,x,other" reports the
  // predicate while "if,x,talked_to" fails on length.
  if (row[2] != "talked_to") return util::Failf("invalid if predicate: {}", row[2]);
  TRY(need(row, 4));
  Predicate = IfPredicate::TalkedTo;
  Object = row[3];
  return {};
}

util::Status Else::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  ID = row[1];
  return {};
}

util::Status End::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  ID = row[1];
  return {};
}

util::Status GoTo::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  SceneName = row[1];
  // ID stays empty when the row has only the scene name.
  ID = row.size() > 2 ? row[2] : "";
  return {};
}

// Clearing first lets a bare "play" row leave both strings empty. Any second field means the row
// needs three. An explicit "play,," with both fields empty is also a Stop; settleMusicEnd turns
// Stop into FadeOut for day scripts.
util::Status Play::Load(const Record& row, const Catalogs&) {
  Directory.clear();
  ID.clear();
  if (row.size() > 1) {
    TRY(need(row, 3));
    Directory = row[1];
    ID = row[2];
  }
  What = Directory.empty() && ID.empty() ? Music::Stop : Music::Track;
  return {};
}

util::Status FX::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Name = row[1];
  return {};
}

util::Status Test::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 3));
  // Both counts must parse as integers; the failure names which one did not.
  auto o = util::ParseInt(row[1]);
  if (!o) return util::Failf("failed to parse test_ignore original count: {}", FormatRow(row));
  auto l = util::ParseInt(row[2]);
  if (!l) return util::Failf("failed to parse test_ignore translated count: {}", FormatRow(row));
  Original = *o;
  Localized = *l;
  return {};
}

util::Status Cake::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Name = row[1];
  return {};
}

util::Status Action::Load(const Record& row, const Catalogs&) {
  // No length check: a bare "action" row splits "", so Names holds one empty name rather than
  // none.
  Names = split(row.size() > 1 ? row[1] : "");
  return {};
}

// ---- Story ------------------------------------------------------------------------

util::Status BasicWait::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  // TRY_ASSIGN returns ParseInt's error unchanged; checkSeconds then keeps seconds times 30 within
  // int.
  TRY_ASSIGN(auto n, util::ParseInt(row[1]));
  TRY(checkSeconds(row, n));
  Seconds = n;
  return {};
}

util::Status Center::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Statement = row[1];
  return {};
}

util::Status Chapter::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  ID = row[1];
  return {};
}

// ---- Day --------------------------------------------------------------------------

util::Status Select::Load(const Record&, const Catalogs&) { return {}; }
// Like Select, these kinds carry no fields, so any row loads whatever extra fields it has.
util::Status Flash::Load(const Record&, const Catalogs&) { return {}; }
util::Status Open::Load(const Record&, const Catalogs&) { return {}; }
util::Status Effect::Load(const Record&, const Catalogs&) { return {}; }
util::Status Judge::Load(const Record&, const Catalogs&) { return {}; }

// Reads (character, expression) pairs from index 1; an odd trailing field fails, e.g.
// "show,a,smile,b" reaches need(row, 5) with 4 fields. Neither value is checked against the
// catalogues.
util::Status Show::Load(const Record& row, const Catalogs&) {
  Characters.clear();
  for (std::size_t i = 1; i < row.size(); i += 2) {
    TRY(need(row, i + 2));
    Characters.push_back({row[i], row[i + 1]});
  }
  return {};
}

util::Status BG::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Name = row[1];
  // Name is assigned before the check, so a failed Load can leave it set.
  if (!oneOf(Name, {"black", "room"})) return util::Failf("invalid bg name: {}", Name);
  Effect.clear();
  Option.clear();
  if (row.size() > 2) {
    Effect = row[2];
    // An empty effect field is allowed and means no effect.
    if (!oneOf(Effect, {"", "fade", "quake"})) return util::Failf("invalid bg effect: {}", Effect);
  }
  if (row.size() > 3) {
    const std::string& opt = row[3];
    if (Effect == "fade") {
      if (!oneOf(opt, {"in", "out"})) return util::Failf("invalid bg fade option: {}", opt);
      Option = opt;
    } else if (Effect == "quake") {
      if (!oneOf(opt, {"long", "heavy", "light"})) return util::Failf("invalid bg quake option: {}", opt);
      Option = opt;
    }
  }
  // An effect without an option fails, e.g. "bg,room,fade"; an option after an empty effect is
  // ignored, e.g. "bg,room,,in" leaves Option empty and loads.
  if (!Effect.empty() && Option.empty()) return util::Failf("bg option is required: {}", FormatRow(row));
  return {};
}

// Same pairing rule as Show, with recipient then item; neither is checked.
util::Status Pick::Load(const Record& row, const Catalogs&) {
  Options.clear();
  for (std::size_t i = 1; i < row.size(); i += 2) {
    TRY(need(row, i + 2));
    Options.push_back({row[i], row[i + 1]});
  }
  return {};
}

// Every field from index 1 must be a face id; a bare "hide" loads with no targets.
util::Status Hide::Load(const Record& row, const Catalogs& c) {
  Targets.clear();
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (!c.HasFace(row[i])) return util::Failf("invalid hide target: {} in {}", row[i], FormatRow(row));
    Targets.push_back(row[i]);
  }
  return {};
}

util::Status CutIn::Load(const Record& row, const Catalogs&) {
  // An absent id leaves ID empty.
  ID = row.size() > 1 ? row[1] : "";
  return {};
}

util::Status OpenPose::Load(const Record& row, const Catalogs& c) {
  TRY(need(row, 3));
  // The expression field must exist but may be empty.
  if (!oneOf(row[1], {"", "smile", "serious"})) return util::Failf("invalid expression name: {}", row[1]);
  if (!oneOf(row[2], {"normal", "pick", "cup", "black", "covermouth", "wipehands", "pinch"}))
    return util::Failf("invalid pose name: {}", row[2]);
  Expression = row[1];
  Pose = row[2];
  Target.clear();
  // Only pinch needs a fourth field, and it must be a speaker id; other poses ignore extra fields.
  if (Pose == "pinch") {
    TRY(need(row, 4));
    if (!c.HasSpeaker(row[3])) return util::Failf("invalid pinch target: {}", row[3]);
    Target = row[3];
  }
  return {};
}

util::Status Health::Load(const Record& row, const Catalogs& c) {
  TRY(need(row, 3));
  // The delta is parsed before the face check, so a non-numeric delta is reported even when the
  // target is unknown. Negative deltas parse too.
  TRY_ASSIGN(auto n, util::ParseInt(row[2]));
  if (!c.HasFace(row[1])) return util::Failf("invalid health target: {}", row[1]);
  Target = row[1];
  Delta = n;
  return {};
}

namespace {

// Only the exact lowercase words match; anything else gives nullopt, which callers report.
std::optional<Presence> parsePresence(std::string_view word) {
  if (word == "add") return Presence::Add;
  if (word == "remove") return Presence::Remove;
  return std::nullopt;
}

}  // namespace

util::Status Item::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  // The type word is checked before the target field is required, the same order as If.
  auto op = parsePresence(row[1]);
  if (!op) return util::Failf("item type is not valid: {}", row[1]);
  TRY(need(row, 3));
  Operation = *op;
  Target = row[2];
  return {};
}

util::Status Survivor::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  auto op = parsePresence(row[1]);
  if (!op) return util::Failf("survivor type is not valid: {}", row[1]);
  TRY(need(row, 3));
  Operation = *op;
  Target = row[2];
  return {};
}

util::Status Interrupt::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  // Name is set only after the check, so a failed Load leaves it unchanged.
  if (!oneOf(row[1], {"fade", "shift", "open_sliding_in", "lick", "squeeze", "eat", "swallow"}))
    return util::Failf("invalid interrupt name: {}", row[1]);
  Name = row[1];
  return {};
}

util::Status DaySlide::Load(const Record& row, const Catalogs& c) {
  TRY(need(row, 4));
  // All checks run before any field is assigned, so a failed Load leaves the struct unchanged.
  if (!c.HasSpeaker(row[1])) return util::Failf("slide target not found: {} in `{}`", row[1], FormatRow(row));
  if (!oneOf(row[2], {"in", "out"})) return util::Failf("slide type is not valid: {}", row[2]);
  if (!oneOf(row[3], {"left", "right"})) return util::Failf("slide direction is not valid: {}", row[3]);
  Target = row[1];
  Way = row[2];
  Direction = row[3];
  return {};
}

// ---- Night ------------------------------------------------------------------------

const std::string& Wait::Message() const { return kEmpty; }
// Wait and Animation carry no text and return the shared static empty string.
const std::string& Animation::Message() const { return kEmpty; }

util::Status S::Load(const Record& row, const Catalogs&) {
  // Exactly three fields: word, expression, message.
  if (row.size() != 3) return util::Failf("invalid S row: {}", FormatRow(row));
  expression = row[1];
  msg = row[2];
  return {};
}

util::Status Wait::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 3));
  // Frames() later multiplies seconds by 30; checkSeconds keeps that in range.
  TRY_ASSIGN(auto n, util::ParseInt(row[2]));
  TRY(checkSeconds(row, n));
  expression = row[1];
  seconds = n;
  return {};
}

util::Status Animation::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  if (row[1] != "sigh") return util::Failf("invalid animation name: {}", row[1]);
  Name = row[1];
  // Fixed length for "sigh": 160 updates, about 5.3 seconds at 30 per second.
  frames = 160;
  return {};
}

util::Status Q::Load(const Record& row, const Catalogs& c) {
  TRY(need(row, 3));
  // Unlike Allow, empty fields are split too, so each list has at least one entry.
  Visibles = split(row[1]);
  for (const auto& id : Visibles)
    if (!c.HasCandidate(id)) return util::Failf("invalid q visible candidate: {}", FormatRow(row));
  Availables = split(row[2]);
  for (const auto& id : Availables)
    if (id != "nop" && !contains(Visibles, id)) return util::Failf("invalid q available candidate: {}", FormatRow(row));
  return {};
}

util::Status Allow::Load(const Record& row, const Catalogs& c) {
  TRY(need(row, 3));
  // Empty fields give empty lists here instead of split's {""}.
  Visibles = row[1].empty() ? std::vector<std::string>{} : split(row[1]);
  for (const auto& id : Visibles)
    if (!c.HasCandidate(id)) return util::Failf("invalid allow visible candidate: {}", FormatRow(row));
  Alloweds = row[2].empty() ? std::vector<std::string>{} : split(row[2]);
  for (const auto& id : Alloweds)
    if (!contains(Visibles, id)) return util::Failf("invalid allow allowed candidate: {}", FormatRow(row));
  return {};
}

util::Status Pose::Load(const Record& row, const Catalogs&) {
  TRY(need(row, 2));
  Pose = row[1];
  return {};
}

util::Status Misc::Load(const Record& row, const Catalogs&) {
  // Name and option are required but not checked.
  TRY(need(row, 3));
  Name = row[1];
  Option = row[2];
  return {};
}

}  // namespace game::script
