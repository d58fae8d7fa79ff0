/*
 * Converts backlog entries to and from save-data keys, keeps a label table that copies share until
 * one of them writes, and resolves if, else and jump commands to walk positions through it. Those
 * positions sit one line short of their target because the walk's step adds one. The loop fault
 * names a command's file line when the script file can be read again.
 */
#include "game/scripter/core/core.h"

#include <climits>

#include <fmt/format.h>

#include "base/log.h"
#include "base/number.h"
#include "game/script/command.h"
#include "game/script/script.h"
#include "lib/fs.h"

namespace game::scripter {

std::string_view PageName(Page page) { return page == Page::Misc ? "misc" : "main"; }

std::vector<savedata::ScriptKey> Backlog::Keys() const {
  std::vector<savedata::ScriptKey> keys;
  keys.reserve(Entries.size());
  for (const auto& e : Entries) keys.push_back(savedata::NewScriptKey(std::string(PageName(e.page)), e.index));
  return keys;
}

util::Result<Backlog> Backlog::FromKeys(const std::vector<savedata::ScriptKey>& keys) {
  Backlog b;
  b.Entries.reserve(keys.size());
  for (const auto& key : keys) {
    auto parsed = savedata::Parse(key);
    // A key that savedata::Parse rejects fails the whole load; no partial backlog is returned.
    if (!parsed.ok) return util::Failf("invalid backlog key: {}", key);
    // The parsed page must equal a PageName exactly; any other page fails the load.
    if (parsed.page == PageName(Page::Main))
      b.Push(Page::Main, parsed.index);
    else if (parsed.page == PageName(Page::Misc))
      b.Push(Page::Misc, parsed.index);
    else
      return util::Failf("invalid backlog key: {}", key);
  }
  return b;
}

void Labels::Set(LabelKey key, int line) {
  // Copy-on-write: a map shared with another copy is cloned before the write so that copy keeps
  // its labels, and a missing map starts empty.
  if (!map_ || map_.use_count() > 1) map_ = map_ ? std::make_shared<Map>(*map_) : std::make_shared<Map>();
  (*map_).insert_or_assign(std::move(key), line);
}

std::optional<int> Labels::Find(int type, std::string_view id, std::string_view option,
                                std::string_view suboption) const {
  if (!map_) return std::nullopt;
  auto it = map_->find(View{type, id, option, suboption});
  if (it == map_->end()) return std::nullopt;
  return it->second;
}

std::optional<int> SkipIfBranch(const Labels& labels, int blockType, std::string_view id) {
  if (auto elseLine = labels.Find(blockType, id, "else")) return *elseLine;
  if (auto endLine = labels.Find(blockType, id, "end")) return *endLine - 1;
  return std::nullopt;
}

std::optional<int> SkipElseBranch(const Labels& labels, int blockType, std::string_view id) {
  if (auto endLine = labels.Find(blockType, id, "end")) return *endLine - 1;
  return std::nullopt;
}

std::optional<std::string> JumpDestination(std::string_view dest, std::string_view currentSkitID) {
  if (dest == "back") return std::string(currentSkitID);
  if (dest == "next") {
    auto n = util::ParseInt(currentSkitID);
    // A non-numeric ID has no next skit, and INT_MAX is refused because adding one would overflow;
    // "7" gives "8".
    if (!n || *n == INT_MAX) return std::nullopt;
    return std::to_string(*n + 1);
  }
  return std::string(dest);
}

std::optional<int> JumpTarget(const Labels& labels, int skitType, std::string_view dest,
                              std::string_view currentSkitID) {
  auto skit = JumpDestination(dest, currentSkitID);
  if (!skit) return std::nullopt;
  if (auto line = labels.Find(skitType, *skit)) return *line - 1;
  return std::nullopt;
}

void LoopFault(std::string_view where) { util::Panic(fmt::format("endless loop with no waiting line: {}", where)); }

void LoopFault(const lib::FileSystem& fs, std::string_view path, int index) {
  auto lines = script::CommandLines(fs, path);
  // If the file cannot be read, or the index lies outside its command lines, the message prints
  // the command index instead.
  const bool known = lines && index >= 0 && index < static_cast<int>(lines->size());
  LoopFault(fmt::format("{} line {}", lib::FsPath(path), known ? (*lines)[static_cast<std::size_t>(index)] : index));
}

}  // namespace game::scripter
