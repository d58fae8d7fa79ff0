#include "platform/watcher.h"

namespace platform {

// A page has no folder of the player's to watch (debug mode's live reload is
// the desktop's).
util::Result<std::unique_ptr<FileWatcher>> NewFileWatcher(const std::string& root) {
  return util::Failf("cannot watch {}: the browser has no folders to watch", root);
}

}  // namespace platform
