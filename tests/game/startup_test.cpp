// Start-up faced with bad files in the game's folder: it ends with a line
// that says what is wrong, in main.log too, and never hangs.
#include "game/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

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

TEST(StartUp, AMainLogThatIsNoFileEndsTheGame) {
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"named pipe without a reader", [] { ASSERT_EQ(::mkfifo("main.log", 0644), 0); }},
      {"link to a device", [] { std::filesystem::create_symlink("/dev/null", "main.log"); }},
      {"folder", [] { std::filesystem::create_directory("main.log"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.plant();
    testsupport::LogCapture log;
    EXPECT_EQ(startUpStatus(), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Lines().back().starts_with("cannot open logfile:open ./main.log:")) << log.Lines().back();
  }
}

}  // namespace
}  // namespace game
