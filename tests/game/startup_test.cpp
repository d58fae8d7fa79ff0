// Start-up faced with bad files in the game's folder: it says what is wrong
// (in main.log too when it can) and never hangs.
#include "game/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "base/log.h"
#include "support/support.h"

namespace game {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int startUpStatus() {
  testsupport::ExitTrap trap;
  try {
    (void)StartUp();
  } catch (const testsupport::ExitCalled& e) {
    util::log::Close();
    return e.status;
  }
  util::log::Close();
  return 0;
}

TEST(StartUp, InvalidSettingsEndTheGameWithALineInMainLog) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"broken JSON", [] { std::ofstream("settings.json") << R"({"Lang": "en",)"; },
       "failed to load the settings file settings.json: invalid JSON: the text ends early"},
      {"named pipe", [] { ASSERT_EQ(::mkfifo("settings.json", 0644), 0); },
       "failed to load the settings file settings.json: open settings.json: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.plant();
    EXPECT_EQ(startUpStatus(), 1);
    std::string log = readFile("main.log");
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

// Nobody may read standard error: the game plays on without its log file,
// says why on standard error, and the scene manager shows it (FileTrouble).
// Whatever was planted is left as it was.
TEST(StartUp, AMainLogThatCannotBeOpenedLeavesTheGamePlaying) {
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  std::vector<Case> cases = {
      {"named pipe without a reader", [] { ASSERT_EQ(::mkfifo("main.log", 0644), 0); }},
      {"link to a device", [] { std::filesystem::create_symlink("/dev/null", "main.log"); }},
      {"folder", [] { std::filesystem::create_directory("main.log"); }},
  };
  // Permissions do not hold the superuser back.
  if (::geteuid() != 0) cases.push_back({"read-only folder", [] { ASSERT_EQ(::chmod(".", 0555), 0); }});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.plant();
    testsupport::LogCapture log;
    std::string trouble;
    {
      testsupport::ExitTrap trap;
      try {
        EXPECT_TRUE(StartUp());
      } catch (const testsupport::ExitCalled& e) {
        ADD_FAILURE() << "exit " << e.status;
      }
      trouble = util::log::FileTrouble();
      util::log::Close();
    }
    ::chmod(".", 0755);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Lines().front().starts_with("cannot open logfile:open ./main.log:")) << log.Lines().front();
    EXPECT_TRUE(log.Contains("Starting game..."));
    EXPECT_TRUE(trouble.starts_with("open ./main.log:")) << trouble;
  }
}

}  // namespace
}  // namespace game
