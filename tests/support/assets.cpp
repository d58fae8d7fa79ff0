/*
 * Builds asset trees on disk for tests and keeps the game's mounted view of them current.
 * MountedDir owns a ScratchDir and mounts its folder on construction. Each public writer changes
 * files under Path() and then calls remount, so later reads see the change. The destructor mounts
 * the empty string. The Shipped helpers bring in files from the source tree's assets/demo, either
 * as symlinks or as copies that a test may rewrite. WriteTextFile and writeMinimalDemo write plain
 * files without remounting.
 */
#include "support/assets.h"

#include <cstdio>
#include <fstream>

#include "lib/fs.h"
#include "support/png_writer.h"

namespace testsupport {
namespace {

// Writes files only and never remounts, so MinimalDemo remounts after it. data/ sits at the root
// and the five catalogues go under scripts/prod/<lang>; for example, lang "en" gives
// scripts/prod/en/items.json.
void writeMinimalDemo(const std::filesystem::path& root, const std::string& lang) {
  WriteTextFile(root / "data/initial.json",
                R"({"Inventory":[{"ID":"cup","IsPresent":true}],)"
                R"("Survivors":[{"ID":"rin","IsPresent":true,"Appeal":10,"Health":5}],)"
                R"("Progress":{"SceneName":"basic","SceneID":"prologue"},"Chapter":"prologue",)"
                R"("PlayerCharacter":"rin","KnownCharacters":["rin"],"Scolds":{},"Backlog":[]})");
  WriteTextFile(root / "data/musics.csv", "directory,id,name,loop_begins_at,loop_ends_at\nbgm,main,Main,0,10\n");
  auto dir = root / "scripts/prod" / lang;
  WriteTextFile(dir / "speakers.csv", "id,name,red,green,blue\nm,,255,255,255\nrin,Rin,200,80,80\n");
  WriteTextFile(dir / "faces.csv", "ID,Name,R,G,B,Left,Top,Right,Bottom\nrin,Rin,200,80,80,-1,-1,-1,-1\n");
  WriteTextFile(dir / "candidates.csv", "id,name\nyes,Yes\n");
  WriteTextFile(dir / "scolds.csv", "reason,quote\nsilent,Say something.\n");
  WriteTextFile(dir / "items.json",
                R"({"items":[{"id":"cup","name":"Cup","position":{"left":1,"top":2,"right":3,"bottom":4},)"
                R"("description":"A cup.","quotes":[]}]})");
}

}  // namespace

// Folders are made only when the path has a parent, so a bare file name lands in the working
// directory. Binary mode keeps the "\n" endings as written, and an existing file is truncated.
void WriteTextFile(const std::filesystem::path& path, const std::string& content) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

namespace {
const std::filesystem::path kShipped = std::filesystem::path(YORIE_SOURCE_DIR) / "assets/demo";
}  // namespace

// The whole folder is one symlink, so anything a test creates under images/ lands in the shipped
// folder itself; ShippedFiles links file by file instead.
void MountedDir::ShippedImages() const { Link(kShipped / "images", "images"); }

// create_directory_symlink throws when rel already exists, so each path can be linked only once
// per tree.
void MountedDir::Link(const std::filesystem::path& target, const std::string& rel) const {
  std::filesystem::create_directories(Path(rel).parent_path());
  std::filesystem::create_directory_symlink(target, Path(rel));
  remount();
}

// The recursive walk yields a folder before its contents, so create_directories runs before the
// symlinks inside it. Every file is its own link, so a later Text or Remove replaces that one link
// without reaching the shipped file.
void MountedDir::ShippedFiles() const {
  for (const auto& e : std::filesystem::recursive_directory_iterator(kShipped)) {
    auto rel = std::filesystem::relative(e.path(), kShipped);
    if (e.is_directory())
      std::filesystem::create_directories(Path(rel.string()));
    else
      std::filesystem::create_symlink(e.path(), Path(rel.string()));
  }
  remount();
}

// images and fx become whole-folder links, and the call throws if either already exists, so call
// this before writing anything under them.
void MountedDir::ShippedArt() const {
  const std::filesystem::path& shipped = kShipped;
  for (const char* d : {"images", "fx"}) std::filesystem::create_directory_symlink(shipped / d, Path(d));
  // Tests add their own tracks under musics/: each shipped folder is linked
  // on its own, so a new folder lands in the temporary tree, not in assets/.
  std::filesystem::create_directories(Path("musics"));
  for (const auto& e : std::filesystem::directory_iterator(shipped / "musics"))
    std::filesystem::create_directory_symlink(e.path(), Path("musics") / e.path().filename());
  remount();
}

void MountedDir::ShippedScript(const std::string& lang, const std::string& file) const {
  const std::string rel = "scripts/prod/" + lang + "/" + file;
  Copy(kShipped / rel, rel);
}

void MountedDir::Copy(const std::filesystem::path& from, const std::string& rel) const {
  std::filesystem::create_directories(Path(rel).parent_path());
  std::filesystem::copy_file(from, Path(rel), std::filesystem::copy_options::overwrite_existing);
  remount();
}

void MountedDir::Beeps(std::initializer_list<const char*> names) const {
  for (const char* n : names)
    Copy(std::filesystem::path(YORIE_SOURCE_DIR) / "tests/fixtures/audio/demo/fx/beep.ogg",
         std::string("fx/") + n + ".ogg");
}

MountedDir::MountedDir() { remount(); }
// Unmounts in the body, before the dir_ member is destroyed, so the scratch folder is removed only
// after the mount has moved off it.
MountedDir::~MountedDir() { lib::MountDirectory(""); }

// Mounting again forgets every file read so far.
void MountedDir::remount() const { lib::MountDirectory(dir_.Path().string(), true); }

// A symlinked file is removed first, so the write makes a new file instead of going through the
// link into the source tree.
void MountedDir::Text(const std::string& rel, const std::string& text) const {
  if (std::filesystem::is_symlink(Path(rel))) std::filesystem::remove(Path(rel));
  WriteTextFile(Path(rel), text);
  remount();
}

// remove_all deletes a symlink itself, never its target, and a missing path is not an error.
void MountedDir::Remove(const std::string& rel) const {
  std::filesystem::remove_all(Path(rel));
  remount();
}

// For example, prefix "a" with n 3 gives a_0000.png to a_0002.png. The red value wraps past 255
// through the uint8 cast (base 250, i 10 gives 4). One remount covers all the frames.
void MountedDir::Frames(const std::string& dir, const std::string& prefix, int n, int base, int w, int h) const {
  for (int i = 0; i < n; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%04d.png", prefix.c_str(), i);
    WriteSolidPNG(Path(dir) / name, w, h, static_cast<std::uint8_t>(base + i), 0, 0);
  }
  remount();
}

void MountedDir::MinimalDemo(const std::string& lang) const {
  writeMinimalDemo(Path(), lang);
  remount();
}

void MountedDir::StoryDrawerAssets() const {
  WritePNG(Path("images/ui/indicator/indicator_0.png"), 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
  Beeps({"survivor_voice", "yorie_voice"});
}

}  // namespace testsupport
