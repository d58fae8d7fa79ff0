#include "game/startup.h"

#include "game/settings/settings.h"
#include "game/util/envfile.h"
#include "base/log.h"
#include "game/util/uitext.h"
#include "platform/app.h"

namespace game {

util::Status StartUp() {
  if (auto st = util::log::OpenFile("./main.log"); !st) util::log::Fatal("cannot open logfile:" + st.error().Text());
  if (util::LoadEnvFile(".env")) util::log::Print(".env file loaded");
  if (auto st = settings::Load(); !st) {
    // The player looks in main.log first: this line goes there too.
    util::log::UseFileAndStdout();
    util::log::Fatal(st.error().Text());
  }
  util::log::UseFileAndStdout();
  util::log::Print("Starting game...");
  platform::SetCursorHidden(true);
  platform::SetWindowTitle("YORIE");
  platform::SetUpdatesPerSecond(platform::kUpdatesPerSecond);
  if (auto st = util::LoadUIText(settings::Current.Lang); !st)
    util::log::Fatal("cannot open localization file:" + st.error().Text());
  return {};
}

}  // namespace game
