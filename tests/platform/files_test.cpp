/*
 * Checks the platform file helpers against what they must do on disk: ReadWholeFile,
 * WriteFileAtomic, MakeDirs and KeepFileTail. Every test or case first makes a
 * testsupport::ScratchDir and then plants files, folders, pipes and links under short relative
 * names such as "f". It reads results back with plain streams and the filesystem library rather
 * than with the helpers under test. tempCount finds leftovers by the TempPrefix of a target name,
 * so a write that succeeds or fails must leave nothing that starts with that prefix. deadPid lets
 * the cleanup tests name a process that is surely gone.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/support.h"

namespace fs = std::filesystem;

namespace {

// The stream opens with out added to binary, so an existing file is truncated; the temporary
// stream closes at the end of the statement, so the bytes are on disk before the next step runs.
void writeFile(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Reads every byte back as written; a file that cannot be opened gives an empty string.
std::string readBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts entries in folder whose names begin with TempPrefix(target), which is how a leftover
// temporary of that one target is spotted.
int tempCount(const std::string& folder, const std::string& target) {
  int n = 0;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(platform::TempPrefix(target))) ++n;
  return n;
}

// The pid of a process that has ended.
pid_t deadPid() {
  // The child leaves at once through _exit, so it runs no test code or gtest teardown in the
  // forked copy.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  // waitpid reaps the child first, so the returned pid belongs to no running process.
  return pid;
}

}  // namespace

// Whatever is planted under a name, a read returns at once with an error
// that says what is wrong, and never reads more than the limit.
TEST(ReadWholeFile, HostileFiles) {
  // plant runs after the scratch folder is made and puts something under the name "f"; want only
  // has to appear somewhere in the error text.
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* want;  // part of the error text
  };
  // Each case would hang or read far too much if ReadWholeFile opened and read before checking
  // what "f" is: a pipe with no writer blocks, and the two device links never end.
  const std::vector<Case> cases = {
      {"named pipe without a writer", [] { ASSERT_EQ(::mkfifo("f", 0644), 0); }, "not a regular file"},
      {"link to an endless device", [] { fs::create_symlink("/dev/zero", "f"); }, "not a regular file"},
      {"link to a device that never ends a read", [] { fs::create_symlink("/dev/urandom", "f"); }, "not a regular file"},
      {"folder", [] { fs::create_directory("f"); }, "is a folder"},
      {"huge sparse file", [] {
         // resize_file grows the file to 8 << 30 bytes without writing them, so the size is huge
         // while the disk holds almost nothing; only a size check made before reading rejects it
         // quickly.
         writeFile("f", "");
         fs::resize_file("f", 8ull << 30);
       }, "larger than 1000 bytes"},
      {"one byte over the limit", [] { writeFile("f", std::string(1001, 'x')); }, "larger than 1000 bytes"},
      {"link loop", [] {
         // f points to g and g to f, so resolving either never ends; only the "open f:" prefix is
         // checked, not the reason after it.
         fs::create_symlink("g", "f");
         fs::create_symlink("f", "g");
       }, "open f:"},
      {"link to nowhere", [] { fs::create_symlink("nowhere", "f"); }, "file does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.plant();
    // The limit of 1000 is the number the "larger than 1000 bytes" texts expect.
    auto r = platform::ReadWholeFile("f", 1000);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().Text().find(c.want), std::string::npos) << r.error().Text();
  }
}

// A file of exactly 1000 bytes is read, so the limit includes its own value.
TEST(ReadWholeFile, RegularFilesUpToTheLimit) {
  testsupport::ScratchDir dir;
  writeFile("f", std::string(1000, 'x'));
  EXPECT_EQ(platform::ReadWholeFile("f", 1000).value_or(""), std::string(1000, 'x'));
  writeFile("empty", "");
  // The "?" default tells an empty but successful read apart from a failure.
  EXPECT_EQ(platform::ReadWholeFile("empty", 1000).value_or("?"), "");
  fs::create_symlink("f", "link");
  // Links to devices were refused above, but this one is read, so the type check looks at what the
  // link points to.
  EXPECT_TRUE(platform::ReadWholeFile("link", 1000));  // a link to a regular file is read
  auto missing = platform::ReadWholeFile("missing", 1000);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().Is(util::ErrorKind::NotExist));
  // A missing file has its own error kind, and the full text names the operation and the path.
  EXPECT_EQ(missing.error().Text(), "open missing: file does not exist");
}

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNoTemporaryFile) {
  testsupport::ScratchDir dir;
  writeFile("s.json", "old");
  ASSERT_TRUE(platform::WriteFileAtomic("s.json", "new"));
  EXPECT_EQ(readBack("s.json"), "new");
  fs::create_directory("sub");
  ASSERT_TRUE(platform::WriteFileAtomic("sub/a.json", "x"));
  EXPECT_EQ(readBack("sub/a.json"), "x");
  // Both folders are checked, since a temporary lives beside its target.
  EXPECT_EQ(tempCount(".", "s.json"), 0);
  EXPECT_EQ(tempCount("sub", "a.json"), 0);
}

// A link planted under every temporary name the writer could pick next is
// never followed: the file it points to stays as it was.
TEST(WriteFileAtomic, NeverFollowsALinkPlantedAtATemporaryName) {
  testsupport::ScratchDir dir;
  writeFile("victim", "untouched");
  // The names taken here are TempPrefix, this process's pid, a dash and a counter; links at
  // counters 0 to 49 fill every name the writer might try.
  const std::string prefix = platform::TempPrefix("s.json") + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 50; ++i) fs::create_symlink(fs::absolute("victim"), prefix + std::to_string(i));
  ASSERT_TRUE(platform::WriteFileAtomic("s.json", "new"));
  EXPECT_EQ(readBack("s.json"), "new");
  EXPECT_EQ(readBack("victim"), "untouched");
  // The result must be a new regular file, not a planted link renamed into place.
  EXPECT_FALSE(fs::is_symlink("s.json"));
}

TEST(WriteFileAtomic, RemovesTemporaryFilesOfEndedProcessesOnly) {
  testsupport::ScratchDir dir;
  // The pid is gone and the counter is 3, so the cleanup must match any counter, not only the one
  // the writer is about to use.
  const std::string stale = platform::TempPrefix("s.json") + std::to_string(deadPid()) + "-3";
  // This has the right prefix, but its pid is alive, so it must be kept.
  const std::string live = platform::TempPrefix("s.json") + "1-0";  // pid 1 always runs
  // This one is stale, but it belongs to another target.
  const std::string other = platform::TempPrefix("t.json") + std::to_string(deadPid()) + "-0";
  writeFile(stale, "half");
  writeFile(live, "half");
  writeFile(other, "half");
  ASSERT_TRUE(platform::WriteFileAtomic("s.json", "new"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));  // another file's temporaries wait for its own write
}

TEST(WriteFileAtomic, FailuresKeepTheOldFileAndLeaveNoTemporaryFile) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string path;
  };
  // Each case makes the path impossible to write: a folder in the file's place, no parent folder,
  // or a file where the parent folder should be.
  const std::vector<Case> cases = {
      {"folder in place of the file", [] { fs::create_directories("s.json/inner"); }, "s.json"},
      {"missing folder", [] {}, "nofolder/s.json"},
      {"file in place of the folder", [] { writeFile("plain", "x"); }, "plain/s.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.plant();
    EXPECT_FALSE(platform::WriteFileAtomic(c.path, "new"));
    // Only the scratch folder is checked, since in two cases the target's folder cannot hold a
    // temporary.
    EXPECT_EQ(tempCount(".", "s.json"), 0);
  }
}

// A file the player made read-only is not replaced, for any user.
TEST(WriteFileAtomic, LeavesAReadOnlyFileAlone) {
  testsupport::ScratchDir dir;
  // First owner-only read, then read for everyone; neither mode has a write bit.
  for (auto mode : {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read}) {
    writeFile("s.json", "old");
    fs::permissions("s.json", mode);
    auto st = platform::WriteFileAtomic("s.json", "new");
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().Text(), "write s.json: the file is read-only");
    EXPECT_EQ(readBack("s.json"), "old");
    EXPECT_EQ(tempCount(".", "s.json"), 0);
    // Giving the owner write permission again makes the same call succeed, so the refusal came
    // from the mode alone.
    fs::permissions("s.json", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(platform::WriteFileAtomic("s.json", "new"));
    EXPECT_EQ(readBack("s.json"), "new");
    // Removed so that the next mode starts from a new file.
    fs::remove("s.json");
  }
}

TEST(MakeDirs, RefusesAFileInThePath) {
  testsupport::ScratchDir dir;
  EXPECT_TRUE(platform::MakeDirs("a/b/c"));
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  writeFile("f", "");
  EXPECT_FALSE(platform::MakeDirs("f/x"));
  // A regular file is refused both partway along the path and as the whole path.
  EXPECT_FALSE(platform::MakeDirs("f"));
}

// The last part of a file, starting with a whole line.
TEST(KeepFileTail, KeepsTheLastWholeLines) {
  struct Case {
    const char* name;
    std::string content;
    std::size_t keep;
    std::string want;
  };
  // Worked cuts: the third text is 19 bytes; keeping 10 starts inside "second", so the rest of
  // that line goes and "third\n" remains. Keeping 13 starts right after a break and keeps
  // "second\nthird\n". In the last case the final 8 bytes are "\ntwo\nthr", and dropping up to
  // that first break leaves "two\nthr".
  const std::vector<Case> cases = {
      {"short enough", "a\nb\n", 4, "a\nb\n"},
      {"cut inside a line", "first\nsecond\nthird\n", 10, "third\n"},
      {"cut just after a line break", "first\nsecond\nthird\n", 13, "second\nthird\n"},
      {"no line break in the part kept", "first\n" + std::string(50, 'x'), 20, ""},
      {"the last line unfinished", "one\ntwo\nthr", 8, "two\nthr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    writeFile("f", c.content);
    // Every cut is expected to succeed, including the one that leaves an empty file.
    ASSERT_TRUE(platform::KeepFileTail("f", c.keep));
    EXPECT_EQ(readBack("f"), c.want);
    EXPECT_EQ(tempCount(".", "f"), 0);
  }
}

TEST(KeepFileTail, RefusesWhatIsNoFile) {
  testsupport::ScratchDir dir;
  ASSERT_EQ(::mkfifo("f", 0644), 0);
  auto st = platform::KeepFileTail("f", 10);
  ASSERT_FALSE(st);
  // The same "not a regular file" wording ReadWholeFile uses, with "open" and the path in front.
  EXPECT_EQ(st.error().Text(), "open f: not a regular file");
}
