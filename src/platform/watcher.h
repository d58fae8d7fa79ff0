#pragma once
// A file-system watcher (debug mode only): the scripters ask for one before
// looking for the script's file on disk.
#include <memory>

#include "base/errors.h"

namespace platform {

class FileWatcher {
 public:
  virtual ~FileWatcher() = default;
};

// A watcher whose event queue holds up to `bufferedEvents` events.
util::Result<std::unique_ptr<FileWatcher>> NewFileWatcher(int bufferedEvents);

}  // namespace platform
