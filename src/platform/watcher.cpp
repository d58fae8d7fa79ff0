#include "platform/watcher.h"

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace platform {
namespace {
class InotifyWatcher : public FileWatcher {
 public:
  explicit InotifyWatcher(int fd) : fd_(fd) {}
  ~InotifyWatcher() override { ::close(fd_); }

 private:
  int fd_;
};
}  // namespace

util::Result<std::unique_ptr<FileWatcher>> NewFileWatcher(int) {
  int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return util::Fail(std::string("inotify: ") + std::strerror(errno));
  return std::unique_ptr<FileWatcher>(std::make_unique<InotifyWatcher>(fd));
}

}  // namespace platform
