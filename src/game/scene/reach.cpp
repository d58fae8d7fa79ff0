#include "game/scene/reach.h"

#include <map>
#include <unordered_set>

#include "game/scene/kinds.h"
#include "base/number.h"
#include "game/resource/resource.h"
#include "game/scripter/core/core.h"
#include "lib/fs.h"

namespace game::scene {

namespace {

util::Status scriptExists(const std::string& path) {
  if (!lib::Exists(path)) return util::Failf("script not found: {}", lib::FsPath(path));
  return {};
}

util::Status resourcesOf(const SceneKind& kind, const std::string& id, std::string_view lang) {
  if (kind.ID == SceneID::Number) {
    TRY(util::ParseInt(id));
  }
  if (kind.Script) TRY(scriptExists(kind.Script(id, lang)));
  if (kind.Resources) TRY(kind.Resources(lang));
  return {};
}

}  // namespace

util::Status CheckReachable(const std::string& name, const std::string& id, std::string_view lang) {
  // Every kind, also one no shipped script leads to yet.
  const SceneKind* kind = FindSceneKind(name);
  if (!kind) return util::Failf("no such scene: {} {}", name, id);
  TRY_WRAP(resourcesOf(*kind, id, lang), "failed to find resources of scene({}{}{})", name, id.empty() ? "" : " ", id);
  return {};
}

namespace {

// A name from a slot in a message: slot files may hold texts of any length.
std::string shown(std::string_view s) {
  constexpr std::size_t kMax = 40;
  if (s.size() <= kMax) return std::string(s);
  std::size_t cut = kMax - 3;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

// Lines of the pages of the script a slot resumes, loaded once per script
// with the scene's own loader.
util::Result<PageSizes> pageSizes(const SceneKind& kind, const std::string& id, std::string_view lang) {
  // Keyed by where the files' bytes are as well, so that a tree mounted
  // anew (tests, tools) is read anew.
  static std::map<std::string, PageSizes> known;
  std::string key(kind.Name);
  const std::string shared = kind.SharedScript ? kind.SharedScript(lang) : std::string();
  for (const auto& path : {kind.Script(id, lang), shared}) {
    if (path.empty()) continue;
    TRY_ASSIGN(auto bytes, lib::ReadFile(path));
    key += fmt::format(" {} {} {}", path, static_cast<const void*>(bytes.data()), bytes.size());
  }
  if (auto it = known.find(key); it != known.end()) return it->second;
  TRY_ASSIGN(auto sizes, kind.LoadScripts(id, lang));
  known.emplace(key, sizes);
  return sizes;
}

util::Status checkBacklog(const savedata::Data& d, std::string_view lang) {
  const auto& p = d.Progress;
  const auto keys = d.Backlog.value_or(std::vector<savedata::ScriptKey>{});
  TRY_ASSIGN(auto backlog, scripter::Backlog::FromKeys(keys));
  const SceneKind* kind = FindSceneKind(p.SceneName);
  if (!kind || !kind->KeepsBacklog) return {};
  TRY_ASSIGN(auto sizes, pageSizes(*kind, p.SceneID, lang));
  for (std::size_t i = 0; i < backlog.size(); ++i) {
    const auto& e = backlog[i];
    const std::size_t lines = e.page == scripter::Page::Main ? sizes.main : sizes.misc;
    if (e.index < 0 || static_cast<std::size_t>(e.index) >= lines)
      return util::Failf("backlog key {} names no line of {} {}", shown(keys[i]), p.SceneName, p.SceneID);
  }
  return {};
}

}  // namespace

util::Status CheckPlayable(const savedata::Data& d, std::string_view lang) {
  const auto& p = d.Progress;
  if (const SceneKind* kind = FindSceneKind(p.SceneName); kind && kind->ID == SceneID::Number) {
    auto n = util::ParseInt(p.SceneID);
    if (!n || std::to_string(*n) != p.SceneID)
      return util::Failf("{} number not as the game writes it: \"{}\"", p.SceneName, shown(p.SceneID));
  }
  if (!resource::IsLoaded()) TRY(resource::Load(std::string(lang)));

  if (!d.Inventory || d.Inventory->empty()) return util::Fail("no inventory");
  std::unordered_set<std::string> seen;
  for (const auto& item : *d.Inventory) {
    if (!resource::AllItems.contains(item.ID)) return util::Failf("unknown item \"{}\"", shown(item.ID));
    if (!seen.insert(item.ID).second) return util::Failf("item \"{}\" twice", shown(item.ID));
  }

  if (!resource::AllFaces.contains(d.PlayerCharacter))
    return util::Failf("unknown player character \"{}\"", shown(d.PlayerCharacter));
  seen.clear();
  for (const auto& s : d.Survivors.value_or(std::vector<savedata::Survivor>{})) {
    auto face = resource::AllFaces.find(s.ID);
    if (face == resource::AllFaces.end()) return util::Failf("unknown survivor \"{}\"", shown(s.ID));
    if (!seen.insert(s.ID).second) return util::Failf("survivor \"{}\" twice", shown(s.ID));
    // The room shows every present survivor but the player.
    if (s.IsPresent && s.ID != d.PlayerCharacter && face->second.Position.Left < 0)
      return util::Failf("survivor \"{}\" has no place in the room", shown(s.ID));
  }
  if (!d.EffectInQueue.Target.empty() && !seen.contains(d.EffectInQueue.Target))
    return util::Failf("gift for \"{}\", who is no survivor", shown(d.EffectInQueue.Target));

  // Known characters only decide whose names are shown: any name will do
  // (the new game itself knows "debug", a speaker of one language only).
  for (const auto& [reason, status] : d.Scolds)
    if (resource::GetScold(reason).Reason != reason) return util::Failf("unknown scold \"{}\"", shown(reason));

  return checkBacklog(d, lang);
}

}  // namespace game::scene
