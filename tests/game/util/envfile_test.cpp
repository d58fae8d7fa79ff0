/*
 * Checks util::LoadEnvFile, which reads a dotenv-style file, sets each variable it names that is
 * not already set, and returns false for a missing or rejected path. Each test works inside a
 * testsupport::ScratchDir and uses testsupport::ScopedEnv to set or clear its variables before
 * loading. The cases cover comments, quotes, blank lines, CRLF endings, an export prefix, repeated
 * names, and paths that are missing, are not regular files or are far too large.
 */
#include "game/util/envfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "support/support.h"

TEST(EnvFile, LoadsWithoutOverridingSetVariables) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv a("YORIE_T_A", "outside");
  testsupport::ScopedEnv b("YORIE_T_B", nullptr);
  testsupport::ScopedEnv c("YORIE_T_C", nullptr);
  // Besides the pairs, the text holds a comment, an empty line, spaces around "=" with a CRLF
  // ending, and a line with no "="; none of these may fail the load.
  std::ofstream(".env") << "# comment\nYORIE_T_A=file\nYORIE_T_B=\"quoted value\"\n\nYORIE_T_C = 1\r\nnot a pair\n";
  EXPECT_TRUE(util::LoadEnvFile(".env"));
  // This name was set before loading, so the file's value "file" must not replace it.
  EXPECT_STREQ(std::getenv("YORIE_T_A"), "outside");
  EXPECT_STREQ(std::getenv("YORIE_T_B"), "quoted value");
  // The spaces around the name and the trailing \r are trimmed, which leaves "1".
  EXPECT_STREQ(std::getenv("YORIE_T_C"), "1");
}

TEST(EnvFile, MissingFileIsIgnored) {
  testsupport::ScratchDir dir;
  EXPECT_FALSE(util::LoadEnvFile(".env"));
}

TEST(EnvFile, FirstAssignmentOfANameWins) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv a("YORIE_T_D", nullptr);
  testsupport::ScopedEnv b("YORIE_T_E", nullptr);
  // The quotes keep " # y" inside the value instead of treating it as a comment, and the "export "
  // prefix is dropped.
  std::ofstream(".env") << "YORIE_T_D=first\nYORIE_T_D=second\nexport YORIE_T_E='x # y'\n";
  EXPECT_TRUE(util::LoadEnvFile(".env"));
  EXPECT_STREQ(std::getenv("YORIE_T_D"), "first");
  EXPECT_STREQ(std::getenv("YORIE_T_E"), "x # y");
}

// A file of many names (the read is capped, so at most some thousands) is
// taken whole; names set before and after it still work as usual.
TEST(EnvFile, ManyNames) {
  testsupport::ScratchDir dir;
  {
    std::ofstream out(".env");
    for (int i = 0; i < 2500; ++i) out << "YORIE_MANY_" << i << "=" << i << "\n";
  }
  EXPECT_TRUE(util::LoadEnvFile(".env"));
  EXPECT_STREQ(std::getenv("YORIE_MANY_0"), "0");
  EXPECT_STREQ(std::getenv("YORIE_MANY_2499"), "2499");
  testsupport::ScopedEnv later("YORIE_T_LATER", "set");
  EXPECT_STREQ(std::getenv("YORIE_T_LATER"), "set");
  // These names were not set through ScopedEnv, so they are removed by hand.
  for (int i = 0; i < 2500; ++i) ::unsetenv(("YORIE_MANY_" + std::to_string(i)).c_str());
  EXPECT_EQ(std::getenv("YORIE_MANY_7"), nullptr);
}

// Anything but a regular file of sensible size is ignored at once, as a
// missing file is.
TEST(EnvFile, HostileFileIsIgnored) {
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"named pipe", [] { ASSERT_EQ(::mkfifo(".env", 0644), 0); }},
      {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", ".env"); }},
      {"folder", [] { std::filesystem::create_directory(".env"); }},
      {"huge file",
       [] {
         std::ofstream(".env") << "YORIE_T_HUGE=1\n";
         // 1ull << 33 bytes is 8 GiB, and the valid line still sits at the start of the file.
         std::filesystem::resize_file(".env", 1ull << 33);
       }},
  };
  testsupport::ScopedEnv huge("YORIE_T_HUGE", nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.plant();
    EXPECT_FALSE(util::LoadEnvFile(".env"));
    // The variable stays unset in every case, so nothing from the planted path was applied.
    EXPECT_EQ(std::getenv("YORIE_T_HUGE"), nullptr);
  }
}
