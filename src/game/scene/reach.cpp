#include "game/scene/reach.h"

#include <functional>
#include <set>

#include "game/scene/exhibitionend.h"
#include "base/number.h"
#include "game/script/command.h"
#include "game/script/script.h"
#include "game/util/animation.h"
#include "game/util/staff.h"
#include "lib/fs.h"

namespace game::scene {

namespace {

util::Status scriptExists(const std::string& path) {
  if (!lib::Exists(path)) return util::Failf("script not found: {}", lib::FsPath(path));
  return {};
}

util::Status resourcesOf(const std::string& name, const std::string& id, std::string_view lang) {
  if (name == "basic") return scriptExists(script::BasicCsvLoader().Path(id, lang));
  if (name == "day" || name == "night") {
    auto n = util::ParseInt(id);
    if (!n) return std::unexpected(n.error());
    return scriptExists(name == "day" ? script::DayCsvLoader().Path(*n, lang)
                                      : script::NightCsvLoader().Path(*n, lang));
  }
  if (name == "demoend") {
    if (auto staffs = util::LoadStaffs(lang); !staffs) return std::unexpected(staffs.error());
    return {};
  }
  if (name == "exhibitionend") {
    if (auto frames = util::ListFrames(ExhibitionEndCardDir(lang)); !frames) return std::unexpected(frames.error());
    return {};
  }
  return {};
}

}  // namespace

util::Status CheckReachable(const std::string& name, const std::string& id, std::string_view lang) {
  // Every name of the game's scene table, also those whose scene is still
  // being built: a script may already lead there.
  static const std::set<std::string, std::less<>> kScenes = {
      "launch", "preface", "title", "intro", "basic", "day", "night", "demoend", "exhibitionend"};
  if (!kScenes.contains(name)) return util::Failf("no such scene: {} {}", name, id);
  if (auto st = resourcesOf(name, id, lang); !st) {
    if (id.empty()) return util::WrapFail(st.error(), "failed to find resources of scene({})", name);
    return util::WrapFail(st.error(), "failed to find resources of scene({} {})", name, id);
  }
  return {};
}

}  // namespace game::scene
