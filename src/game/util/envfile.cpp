#include "game/util/envfile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace util {
namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view nameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// What LoadEnvFile put into the environment.
struct Kept {
  std::vector<std::unique_ptr<char[]>> strings;
  std::vector<std::unique_ptr<char*[]>> arrays;
};
// Never destroyed: getenv may still read the entries while the process exits.
Kept& keptEnvironment() {
  static Kept* kept = new Kept;
  return *kept;
}
}  // namespace

bool LoadEnvFile(const std::string& path) {
  auto content = platform::ReadWholeFile(path, platform::kEnvFileLimit);
  if (!content) return false;

  // The variables the file adds, first assignment of a name only (a later
  // line never overrides an earlier one, as the environment is never
  // overridden).
  std::unordered_set<std::string_view> present;
  for (char** e = environ; e && *e; ++e) present.insert(nameOf(*e));
  std::vector<std::string> added;
  std::unordered_map<std::string, std::size_t> seen;

  std::string_view rest(*content);
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    std::string_view l = trim(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    if (l.empty() || l.front() == '#') continue;
    if (l.starts_with("export ")) l = trim(l.substr(7));
    auto eq = l.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim(l.substr(0, eq));
    std::string_view value = trim(l.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    } else if (auto hash = value.find(" #"); hash != std::string_view::npos) {
      value = trim(value.substr(0, hash));
    }
    if (key.empty() || key.find('\0') != std::string_view::npos || present.contains(key)) continue;
    if (!seen.emplace(std::string(key), added.size()).second) continue;
    std::string entry(key);
    entry += '=';
    entry += value;
    if (entry.find('\0') != std::string::npos) entry.resize(entry.find('\0'));
    added.push_back(std::move(entry));
  }
  if (added.empty()) return true;

  // One new environment array instead of a setenv per line: setenv looks
  // through the whole environment each time, which makes a file of many
  // names quadratic. The environment points into the strings and the array
  // for the rest of the process, even once an entry is unset or setenv moves
  // the array, so they are kept alive here and never freed.
  Kept& kept = keptEnvironment();
  std::size_t old = 0;
  while (environ && environ[old]) ++old;
  auto& next = kept.arrays.emplace_back(std::make_unique<char*[]>(old + added.size() + 1));
  for (std::size_t i = 0; i < old; ++i) next[i] = environ[i];
  for (std::size_t i = 0; i < added.size(); ++i) {
    auto& entry = kept.strings.emplace_back(std::make_unique<char[]>(added[i].size() + 1));
    std::memcpy(entry.get(), added[i].c_str(), added[i].size() + 1);
    next[old + i] = entry.get();
  }
  next[old + added.size()] = nullptr;
  environ = next.get();
  return true;
}

}  // namespace util
