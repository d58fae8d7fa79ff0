#include "game/startup.h"

#include <cstdlib>
#include <filesystem>

#include "game/settings/settings.h"
#include "game/util/debug.h"
#include "game/util/envfile.h"
#include "base/log.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/app.h"
#include "platform/files.h"

namespace game {

namespace {
// Debug mode reads the tree from the folder ASSETS names (laid out like
// "demo/"), so that edits show in the running game (scene/reload.h).
void mountAssetsFolder() {
  const char* dir = std::getenv("ASSETS");
  if (!util::IsDebug() || !dir || !*dir) return;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    util::log::Printf("ASSETS is not a folder, the built-in assets are used: {}", dir);
    return;
  }
  std::string root = std::filesystem::absolute(dir, ec).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  lib::MountDirectory(root, true);
  util::log::Printf("assets read from {}", root);
}
}  // namespace

util::Status StartUp() {
  // The log writes to standard output; a reader that goes away must not end the game.
  platform::IgnoreBrokenPipes();
  util::log::SizeLimit limit{platform::kLogFileLimit, [](const std::string& path) {
                               return platform::KeepFileTail(path, platform::kLogFileKeep);
                             }};
  // A game started from the desktop has nobody reading standard error: it
  // plays on without its log file, and the scene manager shows why.
  if (auto st = util::log::OpenFile("./main.log", std::move(limit)); !st)
    util::log::Print("cannot open logfile:" + st.error().Text());
  if (util::LoadEnvFile(".env")) util::log::Print(".env file loaded");
  if (auto st = settings::Load(); !st) {
    // The player looks in main.log first: this line goes there too.
    util::log::UseFileAndStdout();
    util::log::Fatal(st.error().Text());
  }
  util::log::UseFileAndStdout();
  util::log::Print("Starting game...");
  mountAssetsFolder();
  platform::SetCursorHidden(true);
  platform::SetWindowTitle("YORIE");
  platform::SetUpdatesPerSecond(platform::kUpdatesPerSecond);
  if (auto st = util::LoadUIText(settings::Current.Lang); !st)
    util::log::Fatal("cannot open localization file:" + st.error().Text());
  return {};
}

}  // namespace game
