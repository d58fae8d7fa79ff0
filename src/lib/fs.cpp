/*
 * Serves the asset tree from a blob linked into the executable or from a folder mounted on disk,
 * behind one set of path calls. Each public call first turns its path into a full tree path with
 * FsPath; ReadFile and ReadDir then check under mountMu whether a folder is mounted, reading disk
 * when one is and the blob index built once by Embedded when not. Bytes read from disk live in
 * mountedCache and are never freed: MountDirectory, Forget and Pin move them to retiredFiles so
 * views already handed out stay readable. Glob, Exists and IsDir are built on ReadDir and
 * ReadFile.
 */
#include "lib/fs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include <fnmatch.h>

extern "C" const char yorie_asset_blob[];
extern "C" const char yorie_asset_blob_end[];

namespace lib {
namespace {

// Both views point into the blob; nothing is copied.
struct Entry {
  std::string_view path;
  std::string_view data;
};

// The blob's index, parsed on first use. Entries are sorted by path bytes.
class Embedded {
 public:
  // Built on the first call; the function-local static makes that first construction thread-safe.
  static const Embedded& Get() {
    static Embedded e;
    return e;
  }
  // Binary search over the sorted entries for an exact match only, so a folder path finds nothing
  // here.
  const Entry* Find(std::string_view path) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const Entry& e, std::string_view p) { return e.path < p; });
    if (it != entries_.end() && it->path == path) return &*it;
    return nullptr;
  }
  // First entry whose path starts with prefix.
  std::vector<Entry>::const_iterator LowerBound(std::string_view prefix) const {
    // Every path that starts with prefix sorts at or after prefix itself, so the matching entries
    // form one run that begins here.
    return std::lower_bound(entries_.begin(), entries_.end(), prefix,
                            [](const Entry& e, std::string_view p) { return e.path < p; });
  }
  std::vector<Entry>::const_iterator End() const { return entries_.end(); }

 private:
  // All integers are little-endian: a four-byte tag, a u32 entry count at offset 4, then per entry
  // a u32 path length, the path bytes, and a u64 offset and u64 size counted from the blob's
  // start. A blob under 8 bytes or with another tag leaves the index empty, so every lookup
  // reports NotExist.
  Embedded() {
    const char* base = yorie_asset_blob;
    std::size_t size = static_cast<std::size_t>(yorie_asset_blob_end - yorie_asset_blob);
    if (size < 8 || std::memcmp(base, "YPAK", 4) != 0) return;
    auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      // The unsigned char cast keeps bytes of 0x80 and above from sign-extending; bytes 02 01 00
      // 00 give 0x0102 = 258.
      for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(base[at + i])) << (8 * i);
      return v;
    };
    auto u64 = [&](std::size_t at) {
      std::uint64_t v = 0;
      for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<unsigned char>(base[at + i])) << (8 * i);
      return v;
    };
    std::uint32_t count = u32(4);
    std::size_t at = 8;
    entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t len = u32(at);
      at += 4;
      std::string_view path(base + at, len);
      at += len;
      std::uint64_t off = u64(at), sz = u64(at + 8);
      at += 16;
      entries_.push_back({path, std::string_view(base + off, sz)});
    }
  }
  std::vector<Entry> entries_;
};

// Guards mountRoot, mountIsDemo, mountedCache and retiredFiles.
std::mutex mountMu;
std::string mountRoot;  // empty: embedded
bool mountIsDemo = false;
// Files read from a mounted folder stay alive for the process, like the blob.
std::map<std::string, std::unique_ptr<std::string>> mountedCache;
// Views handed out before a remount may still be read (a music stream keeps
// reading its file): their bytes are kept, never freed.
std::vector<std::unique_ptr<std::string>> retiredFiles;

// Takes a full path from FsPath and needs mountMu held. With root "/r", "demo/a.csv" maps to
// "/r/a.csv" when the root is the demo folder and to "/r/demo/a.csv" otherwise.
std::string mountedPath(std::string_view full) {
  if (mountIsDemo) {
    std::string_view rest = full.substr(std::min<std::size_t>(full.size(), 5));  // drop "demo/"
    if (full == "demo") rest = "";
    return (std::filesystem::path(mountRoot) / std::string(rest)).string();
  }
  return (std::filesystem::path(mountRoot) / std::string(full)).string();
}

// The NotExist kind lets callers tell a missing file from one that failed to read.
util::Error notExist(std::string_view full) {
  return util::Error("open " + std::string(full) + ": file does not exist", util::ErrorKind::NotExist);
}

std::string trimSlash(std::string_view p) {
  while (!p.empty() && p.back() == '/') p.remove_suffix(1);
  return std::string(p);
}

}  // namespace

// Only a "demo/" prefix or exactly "demo" counts, so "demo2/x" becomes "demo/demo2/x".
std::string FsPath(std::string_view path) {
  if (path.starts_with("demo/") || path == "demo") return std::string(path);
  return "demo/" + std::string(path);
}

// A later read of a path that was cached reads the new root from disk; an empty root sends reads
// back to the blob.
void MountDirectory(const std::string& root, bool demoRoot) {
  std::lock_guard lock(mountMu);
  mountRoot = root;
  mountIsDemo = demoRoot;
  for (auto& [path, content] : mountedCache) retiredFiles.push_back(std::move(content));
  mountedCache.clear();
}

std::string MountedRoot() {
  std::lock_guard lock(mountMu);
  return mountRoot;
}

void Forget(std::string_view path) {
  std::lock_guard lock(mountMu);
  if (auto it = mountedCache.find(FsPath(path)); it != mountedCache.end()) {
    retiredFiles.push_back(std::move(it->second));
    mountedCache.erase(it);
  }
}

// Reports only the mounted-folder cache; reads from the blob never appear here.
std::optional<std::string_view> Cached(std::string_view path) {
  std::lock_guard lock(mountMu);
  if (auto it = mountedCache.find(FsPath(path)); it != mountedCache.end()) return std::string_view(*it->second);
  return std::nullopt;
}

// Pinned content is served only while a folder is mounted, since ReadFile consults the cache only
// then.
void Pin(std::string_view path, std::string content) {
  std::lock_guard lock(mountMu);
  auto& slot = mountedCache[FsPath(path)];
  if (slot) retiredFiles.push_back(std::move(slot));
  slot = std::make_unique<std::string>(std::move(content));
}

// The path is used as given, without FsPath.
util::Result<std::string_view> ReadEmbedded(std::string_view fullPath) {
  if (const Entry* e = Embedded::Get().Find(fullPath)) return e->data;
  return std::unexpected(notExist(fullPath));
}

util::Result<std::string_view> ReadFile(std::string_view path) {
  std::string full = FsPath(path);
  {
    std::lock_guard lock(mountMu);
    if (!mountRoot.empty()) {
      // The lock is held through the disk read, so two threads reading one file insert it once.
      if (auto it = mountedCache.find(full); it != mountedCache.end()) return std::string_view(*it->second);
      std::string disk = mountedPath(full);
      // error_code forms throughout: a tree on disk may hold a link loop or a
      // folder that cannot be read, and that is an error, not an exception.
      std::error_code ec;
      auto status = std::filesystem::status(disk, ec);
      if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return util::Failf("open {}: {}", full, ec.message());
      // A missing path, a component that is not a folder, or a target that is not a regular file
      // all count as NotExist; other status errors fail with their message.
      if (ec || !std::filesystem::is_regular_file(status)) return std::unexpected(notExist(full));
      std::ifstream in(disk, std::ios::binary);
      if (!in) return util::Failf("open {}: cannot read", full);
      auto content = std::make_unique<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // The view is taken before the pointer moves into the map; the string itself stays where it
      // is, so the view stays valid.
      std::string_view view(*content);
      mountedCache[full] = std::move(content);
      return view;
    }
  }
  return ReadEmbedded(full);
}

util::Result<std::vector<DirEntry>> ReadDir(std::string_view path) {
  std::string full = trimSlash(FsPath(path));
  std::vector<DirEntry> out;
  {
    std::lock_guard lock(mountMu);
    if (!mountRoot.empty()) {
      std::string disk = mountedPath(full);
      std::error_code ec;
      auto status = std::filesystem::status(disk, ec);
      if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return util::Failf("open {}: {}", full, ec.message());
      if (ec || !std::filesystem::is_directory(status)) return std::unexpected(notExist(full));
      std::filesystem::directory_iterator it(disk, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;  // an entry that cannot be followed counts as a file
        out.push_back({it->path().filename().string(), it->is_directory(entryEc)});
      }
      if (ec) return util::Failf("read {}: {}", full, ec.message());
      std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
      return out;
    }
  }
  const Embedded& emb = Embedded::Get();
  std::string prefix = full + "/";
  // A folder in the blob exists only as a prefix of file paths, so an empty folder or a file path
  // gives NotExist. For "demo/a/c/x" and "demo/a/c/y", the name "c" appears twice in a row and the
  // second is skipped.
  for (auto it = emb.LowerBound(prefix); it != emb.End() && it->path.starts_with(prefix); ++it) {
    std::string_view rest = it->path.substr(prefix.size());
    auto slash = rest.find('/');
    std::string name(rest.substr(0, slash));
    bool isDir = slash != std::string_view::npos;
    if (!out.empty() && out.back().name == name) continue;
    out.push_back({name, isDir});
  }
  if (out.empty()) return std::unexpected(notExist(full));
  // Sub-folder names sort as "name/..." in the blob; re-sort by bare name.
  std::stable_sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  // Equal names can be apart in blob order: "a/c", "a/c-1", "a/c/x" give c, c-1, c, as '-' sorts
  // before '/'. After the stable sort, unique keeps the first, the file.
  out.erase(std::unique(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name == b.name; }),
            out.end());
  return out;
}

util::Result<std::vector<std::string>> Glob(std::string_view pattern) {
  std::string full = FsPath(pattern);
  auto slash = full.rfind('/');
  std::string dir = full.substr(0, slash);
  std::string leaf = full.substr(slash + 1);
  auto entries = ReadDir(dir);
  std::vector<std::string> out;
  // Any ReadDir error, not only a missing folder, gives an empty list.
  if (!entries) return out;  // no folder: no match
  for (auto& e : *entries)
    if (fnmatch(leaf.c_str(), e.name.c_str(), 0) == 0) out.push_back(dir + "/" + e.name);
  return out;
}

std::string ScriptPath(std::string_view name, std::string_view lang) {
  return "scripts/prod/" + std::string(lang) + "/" + std::string(name);
}

util::Result<std::string_view> OpenScriptFile(std::string_view name, std::string_view lang) {
  return ReadFile(ScriptPath(name, lang));
}

namespace {
class assetFS final : public FileSystem {
 public:
  // Qualified, since this member hides the free function of the same name.
  util::Result<std::string_view> ReadFile(std::string_view path) const override { return lib::ReadFile(path); }
};
}  // namespace

const FileSystem& AssetFS() {
  static const assetFS fs;
  return fs;
}

// A folder counts as existing as well as a file.
bool Exists(std::string_view path) { return ReadFile(path).has_value() || IsDir(path); }

bool IsDir(std::string_view path) { return ReadDir(path).has_value(); }

}  // namespace lib
