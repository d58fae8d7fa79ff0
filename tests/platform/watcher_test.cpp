#include "platform/watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/support.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> changedAfterWait(platform::FileWatcher& w) {
  w.Wait(2000);
  return w.Changed();
}
}  // namespace

// What an author's edits look like to the watcher: a save in place, a save
// through a temporary file renamed over the old one, a new folder and a file
// in it, a removal; each file once however many events it made.
TEST(FileWatcher, ReportsEachChangedFileOnceBelowTheRoot) {
  testsupport::ScratchDir dir;
  fs::create_directories("tree/scripts/en");
  std::ofstream("tree/scripts/en/day1.csv") << "skit,1\n";
  std::ofstream("tree/data.csv") << "a\n";
  auto w = platform::NewFileWatcher((dir.Path() / "tree").string());
  ASSERT_TRUE(w) << w.error().Text();
  EXPECT_TRUE((*w)->Changed().empty());

  struct Case {
    const char* what;
    std::function<void()> edit;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"written in place, twice",
       [] {
         std::ofstream("tree/scripts/en/day1.csv") << "skit,2\n";
         std::ofstream("tree/scripts/en/day1.csv", std::ios::app) << "m,x\n";
       },
       {"scripts/en/day1.csv"}},
      {"renamed over",
       [] {
         std::ofstream("tree/scripts/en/.day1.csv.swp") << "skit,3\n";
         fs::rename("tree/scripts/en/.day1.csv.swp", "tree/scripts/en/day1.csv");
       },
       {"scripts/en/.day1.csv.swp", "scripts/en/day1.csv"}},
      {"two files", [] {
         std::ofstream("tree/data.csv") << "b\n";
         std::ofstream("tree/scripts/en/ui.csv") << "x\n";
       },
       {"data.csv", "scripts/en/ui.csv"}},
      {"removed", [] { fs::remove("tree/data.csv"); }, {"data.csv"}},
  };
  for (const auto& c : cases) {
    c.edit();
    EXPECT_EQ(changedAfterWait(**w), c.want) << c.what;
  }

  // A folder made while watching is watched from then on.
  fs::create_directories("tree/cakes/new");
  (void)changedAfterWait(**w);
  std::ofstream("tree/cakes/new/config.json") << "{}";
  EXPECT_EQ(changedAfterWait(**w), (std::vector<std::string>{"cakes/new/config.json"}));
}

TEST(FileWatcher, WaitReturnsAfterItsTimeoutWhenNothingChanges) {
  testsupport::ScratchDir dir;
  auto w = platform::NewFileWatcher(dir.Path().string());
  ASSERT_TRUE(w);
  auto began = std::chrono::steady_clock::now();
  (*w)->Wait(50);
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(40));
  EXPECT_TRUE((*w)->Changed().empty());
}

TEST(FileWatcher, MissingRootIsAnError) {
  testsupport::ScratchDir dir;
  auto w = platform::NewFileWatcher((dir.Path() / "nowhere").string());
  ASSERT_FALSE(w);
  EXPECT_NE(w.error().Text().find("nowhere"), std::string::npos) << w.error().Text();
}
