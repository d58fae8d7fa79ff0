#pragma once
// The one way tests give the game an asset tree: a scratch folder (also the
// working directory) mounted as the "demo/" root while a MountedDir lives;
// the embedded tree comes back when it goes. Every write through it drops
// the tree's cached copies, so a test that rewrites a file reads the new one.
//
//   testsupport::MountedDir m;
//   m.Text("images/c/counts.csv", "5,3,2\n");
//   m.Frames("images/c/a", "a", 3);
//   m.MinimalDemo("en");           // what every update of the game needs
#include <filesystem>
#include <initializer_list>
#include <string>

#include "lib/fs.h"
#include "support/png_writer.h"  // tests write their own frames
#include "support/support.h"

namespace testsupport {

class MountedDir {
 public:
  MountedDir();
  ~MountedDir();
  MountedDir(const MountedDir&) = delete;
  MountedDir& operator=(const MountedDir&) = delete;

  // A path inside the tree: Path("data/x.csv") is what the game reads as
  // "demo/data/x.csv"; Path() is the folder itself.
  std::filesystem::path Path(const std::string& rel = "") const { return dir_.Path() / rel; }

  // Writes one file, making its folders (a linked file is replaced, never
  // written through).
  void Text(const std::string& rel, const std::string& text) const;
  // Copies a file from disk into the tree.
  void Copy(const std::filesystem::path& from, const std::string& rel) const;
  // Links a file or folder on disk into the tree (making the folders above it).
  void Link(const std::filesystem::path& target, const std::string& rel) const;
  // Removes a file or folder.
  void Remove(const std::string& rel) const;
  // Frames "<dir>/<prefix>_0000.png" ... of w x h pixels; frame i is the
  // colour (base + i, 0, 0).
  void Frames(const std::string& dir, const std::string& prefix, int n, int base = 0, int w = 1, int h = 1) const;
  // The new-game data and the catalogues of one language.
  void MinimalDemo(const std::string& lang) const;
  // What a story scene's drawer loads: the "next" indicator and the two voice blips.
  void StoryDrawerAssets() const;
  // Sound effects "fx/<name>.ogg", each one short beep.
  void Beeps(std::initializer_list<const char*> names) const;
  // The shipped pictures (linked, not copied), for scenes whose drawers load
  // the real art while the test writes its own scripts and sounds.
  void ShippedImages() const;
  // Every shipped file linked one by one, so a test can remove or rewrite
  // one of them without touching assets/.
  void ShippedFiles() const;
  // The shipped pictures, sounds and music (linked).
  void ShippedArt() const;
  // A shipped file of a language's scripts folder ("ui.csv", "staffs.csv"),
  // copied: a test may rewrite or remove it.
  void ShippedScript(const std::string& lang, const std::string& file) const;
  void ShippedUIText(const std::string& lang) const { ShippedScript(lang, "ui.csv"); }

 private:
  void remount() const;
  ScratchDir dir_;
};

// Writes one file on disk, making its folders.
void WriteTextFile(const std::filesystem::path& path, const std::string& content);

}  // namespace testsupport
