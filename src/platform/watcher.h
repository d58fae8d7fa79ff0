#pragma once
// A file-system watcher for debug mode's live reload and `yorie-lint
// --watch`: the kernel's file notification (inotify) over a folder and every
// folder below it. Nothing spins: Changed() reads what has queued up without
// waiting, Wait() sleeps in the kernel until something comes.
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"

namespace platform {

class FileWatcher {
 public:
  virtual ~FileWatcher() = default;
  // The files below the root (paths relative to it, "/"-separated) that were
  // written, created, moved in or out, or removed since the last call, each
  // once, in byte order. Never waits. Folders made since are watched from
  // then on.
  virtual std::vector<std::string> Changed() = 0;
  // Sleeps until something changed or `timeoutMs` passed (-1: no limit).
  virtual void Wait(int timeoutMs) = 0;
};

// Watches `root` and every folder below it.
util::Result<std::unique_ptr<FileWatcher>> NewFileWatcher(const std::string& root);

}  // namespace platform
