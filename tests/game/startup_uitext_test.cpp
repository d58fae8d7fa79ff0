/*
 * Checks that start-up loads the UI text of the language named in settings.json. A Japanese
 * setting over a tree with only English speakers ends the program with status 1 and names the
 * missing ui.csv in the log. An English ui.csv lets GetLocalizedText find its entry.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/startup.h"
#include "base/log.h"
#include "game/util/uitext.h"
#include "support/assets.h"

namespace game {
namespace {

TEST(StartUpTest, MissingUITextEndsTheProgram) {
  testsupport::MountedDir dir;  // a tree without the language's ui.csv
  dir.Text("scripts/prod/en/speakers.csv", "id,name\n");
  std::ofstream("settings.json") << R"({"Lang": "ja", "Resolution": "1280x720"})";
  testsupport::LogCapture log;
  // The trap turns the program's exit into an ExitCalled exception carrying the status, so the
  // test survives a start-up that ends.
  testsupport::ExitTrap trap;
  try {
    (void)StartUp();
    FAIL() << "start-up went on";
  } catch (const testsupport::ExitCalled& e) {
    EXPECT_EQ(e.status, 1);
  }
  util::log::Close();
  EXPECT_TRUE(log.Contains("cannot open localization file:open demo/scripts/prod/ja/ui.csv: file does not exist"));
}

TEST(StartUpTest, LoadsTheUITextOfTheSettingsLanguage) {
  testsupport::MountedDir dir;
  dir.Text("scripts/prod/en/ui.csv", "title,start,New Game\n");
  std::ofstream("settings.json") << R"({"Lang": "en", "Resolution": "1280x720"})";
  testsupport::LogCapture log;
  ASSERT_TRUE(StartUp());
  util::log::Close();
  EXPECT_EQ(util::GetLocalizedText("title", "start"), "New Game");
  // Clears the loaded UI text so the entry does not carry into later tests.
  util::ResetUIText();
}

}  // namespace
}  // namespace game
