/*
 * Holds the table of scene kinds in a function-local static and finds kinds by name. Each entry
 * pairs a maker with the functions that name, load and list its scripts for a language. Plain
 * kinds ignore the identifier, and scripted kinds pass it to the constructor. Script identifiers
 * come from globbing a language's script folder and stripping the file prefix. Day and night
 * identifiers are parsed to numbers before the script loaders see them.
 */
#include "game/scene/kinds.h"

#include <filesystem>

#include "base/number.h"
#include "game/scene/basic.h"
#include "game/scene/day.h"
#include "game/scene/demoend.h"
#include "game/scene/exhibitionend.h"
#include "game/scene/intro.h"
#include "game/scene/launch.h"
#include "game/scene/night.h"
#include "game/scene/preface.h"
#include "game/scene/title.h"
#include "game/script/script.h"
#include "game/util/animation.h"
#include "game/util/staff.h"
#include "lib/fs.h"

namespace game::scene {

namespace {

// A kind that keeps no identifier.
template <typename T>
SceneMaker plain() {
  return [](const std::string&) -> std::unique_ptr<Scene> { return std::make_unique<T>(); };
}

// A scripted kind: the identifier names its script.
template <typename T>
SceneMaker withID() {
  return [](const std::string& id) -> std::unique_ptr<Scene> { return std::make_unique<T>(id); };
}

// The identifiers of the script files "<sub><prefix><id>.csv" of a language.
std::vector<std::string> scriptIDs(std::string_view lang, const std::string& sub, const std::string& prefix) {
  std::vector<std::string> ids;
  auto files = lib::Glob(lib::ScriptPath(sub + prefix + "*.csv", lang));
  // A failed glob yields no identifiers rather than an error.
  if (!files) return ids;
  for (const auto& f : *files) {
    // stem drops the folder and ".csv", and cutting the prefix's length leaves the identifier:
    // "night12.csv" with prefix "night" gives "12".
    std::string stem = std::filesystem::path(f).stem().string();
    ids.push_back(stem.substr(prefix.size()));
  }
  return ids;
}

// A kind without an identifier starts from a single empty identifier.
std::vector<std::string> noID(std::string_view) { return {""}; }

// A day or night number; its text is checked where a slot is read.
int number(const std::string& id) { return util::ParseInt(id).value_or(0); }

// ---- story ----

std::string basicScript(const std::string& id, std::string_view lang) { return script::BasicCsvLoader().Path(id, lang); }

util::Result<PageSizes> loadBasic(const std::string& id, std::string_view lang) {
  TRY_ASSIGN(auto lines, script::LoadBasicCSV(script::BasicCsvLoader(), id, lang));
  // Story scripts have no misc page, so its size is 0.
  return PageSizes{lines->size(), 0};
}

std::vector<std::string> basicIDs(std::string_view lang) { return scriptIDs(lang, "basic/", ""); }

// ---- day ----

std::string dayScript(const std::string& id, std::string_view lang) {
  return script::DayCsvLoader().Path(number(id), lang);
}

util::Result<PageSizes> loadDay(const std::string& id, std::string_view lang) {
  // The identifier is parsed to a number first; a text that does not parse loads day 0.
  TRY_ASSIGN(auto lines, script::LoadDayCSV(script::DayCsvLoader(), number(id), lang));
  return PageSizes{lines->size(), 0};
}

std::vector<std::string> dayIDs(std::string_view lang) { return scriptIDs(lang, "", "day"); }

// ---- night ----

std::string nightScript(const std::string& id, std::string_view lang) {
  return script::NightCsvLoader().Path(number(id), lang);
}

std::string nightMisc(std::string_view lang) { return script::NightCsvLoader().MiscPath(lang); }

util::Result<PageSizes> loadNight(const std::string& id, std::string_view lang) {
  TRY_ASSIGN(auto lines, script::LoadNightCSV(script::NightCsvLoader(), number(id), lang));
  // Both the night's own script and the shared misc page must load; a failure of either fails the
  // whole load.
  TRY_ASSIGN(auto misc, script::LoadNightMiscCSV(script::NightCsvLoader(), lang));
  return PageSizes{lines->size(), misc->size()};
}

std::vector<std::string> nightIDs(std::string_view lang) {
  std::vector<std::string> ids;
  for (auto& id : scriptIDs(lang, "", "night"))
    if (id != "misc") ids.push_back(id);
  return ids;
}

// ---- the ends ----

util::Status credits(std::string_view lang) {
  // Only whether the staff list loads matters; its contents are discarded.
  TRY(util::LoadStaffs(lang));
  return {};
}

util::Status endCard(std::string_view lang) {
  // The card's frames are listed only to check that they can be; the list itself is discarded.
  TRY(util::ListFrames(ExhibitionEndCardDir(lang)));
  return {};
}

const std::vector<SceneKind>& all() {
  // Built on the first call and kept for the program's life, so the span and the pointers handed
  // out stay valid.
  static const std::vector<SceneKind> kinds{
      {.Name = "launch", .Make = plain<Launch>(), .ListIDs = noID},
      {.Name = "preface", .Make = plain<Preface>(), .ListIDs = noID},
      {.Name = "intro", .Make = plain<Intro>(), .ListIDs = noID},
      {.Name = "title", .Make = plain<Title>(), .ListIDs = noID},
      {.Name = "basic",
       .ID = SceneID::Name,
       .Make = withID<Basic>(),
       .Script = basicScript,
       .LoadScripts = loadBasic,
       .ListIDs = basicIDs},
      {.Name = "day",
       .ID = SceneID::Number,
       .Make = withID<Day>(),
       .Script = dayScript,
       .LoadScripts = loadDay,
       .KeepsBacklog = true,
       .ListIDs = dayIDs},
      {.Name = "night",
       .ID = SceneID::Number,
       .Make = withID<Night>(),
       .Script = nightScript,
       .SharedScript = nightMisc,
       .LoadScripts = loadNight,
       .KeepsBacklog = true,
       .ListIDs = nightIDs},
      {.Name = "demoend", .Make = plain<DemoEnd>(), .Resources = credits, .ListIDs = noID},
      {.Name = "exhibitionend", .Make = plain<ExhibitionEnd>(), .Resources = endCard, .ListIDs = noID},
  };
  return kinds;
}

}  // namespace

std::span<const SceneKind> SceneKinds() { return all(); }

const SceneKind* FindSceneKind(std::string_view name) {
  // A linear scan in table order; every name in the table is distinct, so at most one kind
  // matches.
  for (const auto& k : all())
    if (k.Name == name) return &k;
  return nullptr;
}

}  // namespace game::scene
