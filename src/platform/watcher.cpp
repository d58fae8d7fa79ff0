/*
 * Watches a folder tree with Linux inotify. NewFileWatcher opens a non-blocking inotify descriptor
 * and has InotifyWatcher watch the root and every folder below it, keeping a map from each watch
 * descriptor to its folder's root-relative path. Changed() drains the queued events, turns each
 * into a root-relative file path, starts watching folders that appear, and returns the paths
 * sorted and deduplicated. Wait() blocks in poll() on the same descriptor.
 */
#include "platform/watcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {
namespace {

// IN_CREATE is needed so that new folders are seen and watched.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

class InotifyWatcher : public FileWatcher {
 public:
  InotifyWatcher(int fd, std::string root) : fd_(fd), root_(std::move(root)) {}
  ~InotifyWatcher() override { ::close(fd_); }

  // Adds `rel` (a folder below the root, "" for the root) and the folders below it.
  util::Status addTree(const std::string& rel) {
    TRY(addOne(rel));
    std::error_code ec;
    // A walk error stops the loop and is reported, but subfolders that cannot be read or watched
    // are skipped silently.
    std::filesystem::recursive_directory_iterator it(join(rel), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code e2;
      if (!it->is_directory(e2)) continue;
      std::string sub = std::filesystem::relative(it->path(), root_, e2).generic_string();
      if (!e2) (void)addOne(sub);
    }
    if (ec) return util::Failf("watch {}: {}", join(rel), ec.message());
    return {};
  }

  std::vector<std::string> Changed() override {
    std::vector<std::string> out;
    alignas(inotify_event) char buf[16 * 1024];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      // The descriptor is non-blocking, so an empty queue ends the drain.
      if (n <= 0) break;  // EAGAIN: nothing more queued
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        // Advance past the header and its name before any `continue`, so skipped records never
        // break the walk through the buffer.
        p += sizeof(inotify_event) + e->len;
        auto dir = dirs_.find(e->wd);
        // A zero-length name means the event concerns the watched folder itself, not an entry in
        // it.
        if (dir == dirs_.end() || e->len == 0) continue;
        std::string rel = dir->second.empty() ? e->name : dir->second + "/" + e->name;
        if (e->mask & IN_ISDIR) {
          if (e->mask & (IN_CREATE | IN_MOVED_TO)) (void)addTree(rel);
          continue;
        }
        // A file being written reports again on its close.
        if ((e->mask & IN_CREATE) && !(e->mask & IN_MOVED_TO)) continue;
        out.push_back(std::move(rel));
      }
    }
    // Sort then unique: a file written twice in one batch is reported once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  void Wait(int timeoutMs) override {
    pollfd p{fd_, POLLIN, 0};
    // Retries only when a signal interrupts poll; a timeout or readiness just returns.
    while (::poll(&p, 1, timeoutMs) < 0 && errno == EINTR) {
    }
  }

 private:
  std::string join(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }
  util::Status addOne(const std::string& rel) {
    int wd = ::inotify_add_watch(fd_, join(rel).c_str(), kFileEvents | IN_ONLYDIR);
    if (wd < 0) return util::Failf("watch {}: {}", join(rel), std::strerror(errno));
    dirs_[wd] = rel;
    return {};
  }

  int fd_;
  std::string root_;
  std::map<int, std::string> dirs_;  // watch descriptor -> folder below the root
};

}  // namespace

util::Result<std::unique_ptr<FileWatcher>> NewFileWatcher(const std::string& root) {
  int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return util::Fail(std::string("inotify: ") + std::strerror(errno));
  auto w = std::make_unique<InotifyWatcher>(fd, root);
  // Only the root's own watch must succeed; on failure the watcher is destroyed and its descriptor
  // closed.
  TRY(w->addTree(""));
  return std::unique_ptr<FileWatcher>(std::move(w));
}

}  // namespace platform
