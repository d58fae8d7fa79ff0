/*
 * Exercises the virtual file system: how paths map under the demo/ prefix, the embedded files, the
 * wording of a missing-file error, and listing, globbing and testing a mounted directory tree. It
 * also tests the read cache used for live reload, where a file read once is kept until Forget
 * drops it and Pin can replace it. Each test that mounts a directory unmounts it with an empty
 * root at the end, so later tests see the default tree.
 */
#include "lib/fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/support.h"

TEST(Fs, FsPath) {
  EXPECT_EQ(lib::FsPath("images/a.png"), "demo/images/a.png");
  EXPECT_EQ(lib::FsPath("demo/images/a.png"), "demo/images/a.png");
  // Only a leading "demo/" folder is left as it is. "demoX" is a different name and still gets the
  // prefix.
  EXPECT_EQ(lib::FsPath("demoX/a"), "demo/demoX/a");
}

TEST(Fs, EmbeddedFontIsThere) {
  auto font = lib::ReadEmbedded("fonts/b12.pcf");
  ASSERT_TRUE(font);
  // Over 1000 bytes shows the real font data came back, not an empty result.
  EXPECT_GT(font->size(), 1000u);
}

TEST(Fs, MissingPathError) {
  auto r = lib::ReadFile("no/such/file.csv");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Text(), "open demo/no/such/file.csv: file does not exist");
  EXPECT_TRUE(r.error().Is(util::ErrorKind::NotExist));
}

// Listing is in byte order, not case-folded or numeric. 'B' (0x42) sorts before every lowercase
// letter, and '-' (0x2D) sorts before '_' (0x5F), so a-b.txt comes before a_1.png.
TEST(Fs, MountedTreeListsInByteOrder) {
  testsupport::ScratchDir dir;
  namespace fs = std::filesystem;
  fs::create_directories("demo/img/sub");
  for (const char* f : {"demo/img/b_10.png", "demo/img/B_2.png", "demo/img/a_1.png", "demo/img/a-b.txt",
                        "demo/img/sub/x.png"})
    std::ofstream(f) << f;
  // The mounted root contains the demo folder made above, so "img" maps to demo/img inside it.
  lib::MountDirectory(fs::current_path().string());
  auto entries = lib::ReadDir("img");
  ASSERT_TRUE(entries);
  std::vector<std::string> names;
  for (auto& e : *entries) names.push_back(e.name + (e.isDir ? "/" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"B_2.png", "a-b.txt", "a_1.png", "b_10.png", "sub/"}));
  // The glob does not descend into sub/, and it returns paths with the demo/ prefix.
  auto pngs = lib::Glob("img/*.png");
  ASSERT_TRUE(pngs);
  EXPECT_EQ(*pngs, (std::vector<std::string>{"demo/img/B_2.png", "demo/img/a_1.png", "demo/img/b_10.png"}));
  auto content = lib::ReadFile("demo/img/sub/x.png");
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, "demo/img/sub/x.png");
  EXPECT_TRUE(lib::IsDir("img/sub"));
  EXPECT_FALSE(lib::IsDir("img/a_1.png"));
  EXPECT_TRUE(lib::Exists("img/a_1.png"));
  EXPECT_FALSE(lib::Exists("img/zzz"));
  EXPECT_FALSE(lib::ReadDir("nothing"));
  // Unmounting keeps later tests from reading this scratch tree.
  lib::MountDirectory("");
}

// Live reload: a file read once is kept until it is forgotten; views handed
// out before stay readable; an edit that failed is put back with Pin.
TEST(Fs, ForgetReadsAgainAndKeepsOldViews) {
  testsupport::ScratchDir dir;
  std::filesystem::create_directories("tree/scripts");
  auto write = [](const char* text) { std::ofstream("tree/scripts/a.csv") << text; };
  write("one");
  lib::MountDirectory((dir.Path() / "tree").string(), true);
  auto first = lib::ReadFile("scripts/a.csv");
  ASSERT_TRUE(first);
  write("two");
  EXPECT_EQ(*lib::ReadFile("scripts/a.csv"), "one");  // kept until forgotten
  EXPECT_EQ(lib::Cached("scripts/a.csv"), std::optional<std::string_view>("one"));
  // Forget takes the demo/ form and Cached takes the short form; both name the same cached file.
  lib::Forget("demo/scripts/a.csv");
  EXPECT_EQ(lib::Cached("scripts/a.csv"), std::nullopt);
  EXPECT_EQ(*lib::ReadFile("scripts/a.csv"), "two");
  // A view handed out before Forget still reads the old text.
  EXPECT_EQ(*first, "one");  // the old view still reads
  // Pin sets the cached text without touching the file, which still holds "two".
  lib::Pin("scripts/a.csv", "one again");
  EXPECT_EQ(*lib::ReadFile("scripts/a.csv"), "one again");
  EXPECT_EQ(lib::MountedRoot(), (dir.Path() / "tree").string());
  lib::MountDirectory("");
  EXPECT_EQ(lib::MountedRoot(), "");
}
