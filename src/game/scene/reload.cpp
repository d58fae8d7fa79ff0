#include "game/scene/reload.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/log.h"
#include "base/number.h"
#include "game/resource/resource.h"
#include "game/scene/kinds.h"
#include "game/scene/scene_manager.h"
#include "game/script/script.h"
#include "game/settings/settings.h"
#include "game/util/animation.h"
#include "game/util/debug.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/events.h"

namespace game::scene {

namespace {

// The scripts a scene runs, loaded as it loads them: the first failure.
util::Status loadSceneScripts(const std::string& name, const std::string& id, const std::string& lang) {
  const SceneKind* kind = FindSceneKind(name);
  if (!kind || !kind->LoadScripts) return {};
  if (kind->ID == SceneID::Number && !util::ParseInt(id)) return {};  // the scene itself fails on such an id
  TRY(kind->LoadScripts(id, lang));
  return {};
}

// The catalogues and UI texts of a language, as the game loads them.
util::Status loadCatalogues(const std::string& lang) {
  resource::Reset();
  TRY(resource::Load(lang));
  util::ResetUIText();
  TRY_WRAP(util::LoadUIText(lang), "failed to load UI text");
  return {};
}

// Changed pictures must be there and decode: the rebuilt scene would end the
// game on a broken or missing one. An editor that removes a file before it
// writes the new one gets its reload on the update that sees the new file.
util::Status decodePictures(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    if (!lib::Exists(path)) return util::Failf("{} was removed", path);
    TRY_WRAP(util::LoadImage(path), "failed to decode {}", path);
  }
  return {};
}

// One line, as yorie-lint prints a failure.
std::string lintLine(const std::string& lang, const util::Error& e) {
  std::string line = lang + ": ";
  for (char c : e.Text()) {
    if (c == '\n')
      line += "\\n";
    else if (c != '\r')
      line.push_back(c);
  }
  return line;
}

}  // namespace

Change Classify(const std::string& path, const std::string& lang, const std::string& sceneName,
                const std::string& sceneID) {
  const std::string full = lib::FsPath(path);
  const std::string scripts = "demo/scripts/prod/";
  if (full.starts_with(scripts)) {
    std::string_view rest = std::string_view(full).substr(scripts.size());
    if (!rest.starts_with(lang + "/")) return Change::Unused;
    rest.remove_prefix(lang.size() + 1);
    // A script: the running scene's own, or one it does not read.
    if (const SceneKind* kind = FindSceneKind(sceneName); kind && kind->Script) {
      if (full == lib::FsPath(kind->Script(sceneID, lang))) return Change::Script;
      if (kind->SharedScript && full == lib::FsPath(kind->SharedScript(lang))) return Change::Script;
    }
    static constexpr std::string_view kCatalogues[] = {"ui.csv",     "speakers.csv", "faces.csv", "candidates.csv",
                                                       "scolds.csv", "staffs.csv",   "items.json"};
    for (auto name : kCatalogues)
      if (rest == name) return Change::Catalogue;
    return Change::Unused;  // an editor's temporary file, a note

  }
  if (full == "demo/data/musics.csv") return Change::Catalogue;
  if (full.starts_with("demo/data/")) return Change::Unused;  // the new-game file: read at a new game
  return Change::Asset;
}

std::unique_ptr<LiveReload> LiveReload::Start() {
  if (!util::IsDebug()) return nullptr;
  const std::string root = lib::MountedRoot();
  if (root.empty()) return nullptr;
  auto watcher = platform::NewFileWatcher(root);
  if (!watcher) {
    util::log::Printf("live reload is off: {}", watcher.error().Text());
    return nullptr;
  }
  util::log::Printf("live reload: watching {}", root);
  return std::make_unique<LiveReload>(std::move(*watcher));
}

void LiveReload::Update(SceneManager& manager) {
  std::vector<std::string> changed = watcher_->Changed();
  if (!changed.empty()) Apply(manager, changed);
}

void LiveReload::Apply(SceneManager& manager, const std::vector<std::string>& changed) {
  const std::string lang = settings::Current.Lang;
  const std::string& name = manager.CurrentName();
  const std::string& id = manager.CurrentID();
  bool scripts = false, catalogues = false, assets = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> before;
  std::string names;
  std::vector<std::string> pictures;
  for (const auto& rel : changed) {
    std::string path = lib::FsPath(rel);
    auto kept = lib::Cached(path);
    before.emplace_back(path, kept ? std::optional<std::string>(std::string(*kept)) : std::nullopt);
    lib::Forget(path);
    names += (names.empty() ? "" : " ") + path;
    switch (Classify(path, lang, name, id)) {
      case Change::Script: scripts = true; break;
      case Change::Catalogue: catalogues = true; break;
      case Change::Asset:
        assets = true;
        if (path.ends_with(".png")) pictures.push_back(path);
        break;
      case Change::Unused: break;
    }
  }
  if (!scripts && !catalogues && !assets) return;

  util::Status st;
  if (catalogues) st = loadCatalogues(lang);
  if (st) st = loadSceneScripts(name, id, lang);
  if (st) st = decodePictures(pictures);
  if (!st) {
    // The edit stays on disk; the game goes on with what it had read.
    for (auto& [path, text] : before)
      if (text) lib::Pin(path, std::move(*text));
    if (catalogues) {
      if (auto back = loadCatalogues(lang); !back) util::log::Print(lintLine(lang, back.error()));
    }
    std::string line = lintLine(lang, st.error());
    util::log::Printf("reload failed: {}", line);
    manager.DebugPrint.Errors = {"reload failed: " + line};
    platform::EmitEvent("reload failed");
    return;
  }
  manager.DebugPrint.Errors.clear();
  util::log::Printf("reloaded {}", names);
  platform::EmitEvent("reload " + name + (id.empty() ? "" : " " + id));
  manager.Reload();
}

}  // namespace game::scene
