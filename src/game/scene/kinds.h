#pragma once
// The scene kinds, each described once: its name, how to build it, the files
// it loads and how to list the identifiers it can start with. The scene
// table, the slot checks (reach.h), live reload, the monkey and yorie-lint
// all read these descriptors; a new kind is one more entry in kinds.cpp.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "game/scene/scene.h"

namespace game::scene {

// Builds a fresh scene of one kind from the scene's identifier (kinds that
// keep no identifier ignore it).
using SceneMaker = std::function<std::unique_ptr<Scene>(const std::string& id)>;

// What a scene's identifier is.
enum class SceneID {
  None,    // the kind ignores it ("title")
  Name,    // a story script's name ("basic prologue")
  Number,  // a day's or night's number, written as the game writes it ("night 1")
};

// Lines of the pages of a scene's script: the ones a slot's backlog keys name.
struct PageSizes {
  std::size_t main = 0, misc = 0;
};

struct SceneKind {
  std::string_view Name;
  SceneID ID = SceneID::None;
  SceneMaker Make;
  // The script file of a scene of this kind for an identifier and language;
  // null for a kind without a script. A Number kind passes the parsed number.
  std::string (*Script)(const std::string& id, std::string_view lang) = nullptr;
  // A script file every scene of the kind loads as well (the night's misc page).
  std::string (*SharedScript)(std::string_view lang) = nullptr;
  // Loads the scripts as the scene loads them; the lines of their pages.
  util::Result<PageSizes> (*LoadScripts)(const std::string& id, std::string_view lang) = nullptr;
  // Whether a slot's backlog keys name lines of those pages.
  bool KeepsBacklog = false;
  // Files other than scripts the scene cannot start without, for a language.
  util::Status (*Resources)(std::string_view lang) = nullptr;
  // The identifiers of the scripts of a language; {""} for a kind without one.
  std::vector<std::string> (*ListIDs)(std::string_view lang) = nullptr;
};

// Every kind of the game.
std::span<const SceneKind> SceneKinds();
// The kind of that name; nullptr for none.
const SceneKind* FindSceneKind(std::string_view name);

}  // namespace game::scene
