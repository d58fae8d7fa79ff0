#pragma once
// The built-in, read-only asset tree. Paths are relative to "demo/" unless
// they already begin with "demo/" (FsPath). By default the tree embedded in
// the executable is used; tools and tests can mount a folder on disk laid out
// the same way.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace lib {

// "images/x.png" -> "demo/images/x.png"; "demo/x" stays as it is.
std::string FsPath(std::string_view path);

// Whole file contents, a view into the tree (no copy for the embedded tree).
util::Result<std::string_view> ReadFile(std::string_view path);
inline util::Result<std::span<const std::uint8_t>> ReadBytes(std::string_view path) {
  TRY_ASSIGN(auto r, ReadFile(path));
  return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
}

struct DirEntry {
  std::string name;  // base name
  bool isDir = false;
};
// The entries of a folder in byte order of their names.
util::Result<std::vector<DirEntry>> ReadDir(std::string_view path);
// Files matching a pattern whose last element may hold "*" and "?"
// ("images/ui/*.png"), full tree paths in byte order.
util::Result<std::vector<std::string>> Glob(std::string_view pattern);
bool Exists(std::string_view path);
bool IsDir(std::string_view path);

// "scripts/prod/<lang>/<name>": the script folder of a language.
std::string ScriptPath(std::string_view name, std::string_view lang);
// The whole file `name` of the script folder of `lang`.
util::Result<std::string_view> OpenScriptFile(std::string_view name, std::string_view lang);

// A read-only source of files, so script loaders can read from elsewhere. The
// views it returns must stay valid while the source lives. AssetFS() is this
// tree (embedded or mounted); its views live as long as the process.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual util::Result<std::string_view> ReadFile(std::string_view path) const = 0;
};
const FileSystem& AssetFS();

// Mounts a folder on disk as the tree root: `root` plays the part of the
// folder that holds "demo/" ("<root>/demo/..."); when `root` itself is the
// demo folder pass demoRoot = true. An empty root restores the embedded tree.
void MountDirectory(const std::string& root, bool demoRoot = false);
// The folder mounted as the tree root; empty for the embedded tree.
std::string MountedRoot();
// Live reload of a mounted tree: the file at `path` is read from disk again
// on its next read. Views handed out before stay valid.
void Forget(std::string_view path);
// What the last read of `path` gave, while it is kept (nullopt once
// forgotten, or never read).
std::optional<std::string_view> Cached(std::string_view path);
// Makes `content` what reads of `path` give (an edit put back after it failed
// to load), until it is forgotten again.
void Pin(std::string_view path, std::string content);
// Raw lookup in the embedded blob, outside the demo tree (e.g. "fonts/...").
util::Result<std::string_view> ReadEmbedded(std::string_view fullPath);

}  // namespace lib
