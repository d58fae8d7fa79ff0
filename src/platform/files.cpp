#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Closes a descriptor on every path out.
struct FD {
  int fd = -1;
  ~FD() {
    if (fd >= 0) ::close(fd);
  }
};

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes "<name>.tmp-<pid>-<n>" files of processes that are gone: a write
// that was killed before its rename. A live process's file (another game in
// the same folder, mid-write) is left alone.
void removeStaleTemps(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string prefix = TempPrefix(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    if (!name.starts_with(prefix)) continue;
    std::string_view rest = name.substr(prefix.size());
    long pid = 0;
    std::size_t i = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < 100000000; ++i) pid = pid * 10 + (rest[i] - '0');
    if (i == 0 || i >= rest.size() || rest[i] != '-') continue;  // not one of ours
    if (pid == ::getpid()) continue;
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

// A new, empty temporary file next to `path`, created exclusively.
util::Result<std::pair<int, std::string>> createTemp(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  auto slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + TempPrefix(path) +
                             std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tmp = prefix + std::to_string(counter.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair{fd, tmp};
    if (errno != EEXIST) return util::Failf("create a temporary file for {}: {}", path, errnoText(errno));
  }
  return util::Failf("create a temporary file for {}: every name tried is taken", path);
}

// Flushes a folder's entries (the rename) to disk. Some file systems refuse
// to sync a folder; the rename itself has still happened.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string TempPrefix(const std::string& path) { return nameOf(path) + ".tmp-"; }

util::Result<std::string> ReadWholeFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK: opening a pipe without a writer would wait forever.
  FD f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) {
    int err = errno;
    if (err == ENOENT) return util::Fail(fmt::format("open {}: file does not exist", path), util::ErrorKind::NotExist);
    return util::Failf("open {}: {}", path, errnoText(err));
  }
  struct stat st{};
  if (::fstat(f.fd, &st) != 0) return util::Failf("open {}: {}", path, errnoText(errno));
  if (S_ISDIR(st.st_mode)) return util::Failf("open {}: is a folder, not a file", path);
  if (!S_ISREG(st.st_mode)) return util::Failf("open {}: not a regular file", path);
  int flags = ::fcntl(f.fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK);
  auto tooLarge = [&] { return util::Failf("read {}: larger than {} bytes", path, limit); };
  if (static_cast<unsigned long long>(st.st_size) > limit) return tooLarge();

  std::string content;
  content.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  // The file may grow while it is read: read until the end, one byte past
  // the limit at most.
  for (;;) {
    if (done == content.size()) {
      if (content.size() > limit) return tooLarge();
      content.resize(std::min(limit + 1, std::max<std::size_t>(content.size() * 2, 4096)));
    }
    ssize_t n = ::read(f.fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return util::Failf("read {}: {}", path, errnoText(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > limit) return tooLarge();
  content.resize(done);
  return content;
}

util::Status WriteFileAtomic(const std::string& path, std::string_view content) {
  // A rename would replace a file the player made read-only; that file is
  // left as it is. The mode bits are asked, not access(): they hold for
  // every user, the administrator too.
  struct stat existing{};
  if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && (existing.st_mode & 0222) == 0)
    return util::Failf("write {}: the file is read-only", path);
  removeStaleTemps(path);
  TRY_ASSIGN(auto created, createTemp(path));
  // Named, not a structured binding: the browser build's compiler cannot
  // capture those in a lambda yet.
  const int fd = created.first;
  const std::string tmp = std::move(created.second);
  auto fail = [&](std::string what, int err) {
    ::unlink(tmp.c_str());
    return util::Failf("{} {}: {}", what, path, errnoText(err));
  };
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return fail("write", err);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail("write", err);
  }
  if (::close(fd) != 0) return fail("write", errno);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail("replace", errno);
  syncFolder(folderOf(path));
  return {};
}

util::Status KeepFileTail(const std::string& path, std::size_t keep) {
  FD f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) return util::Failf("open {}: {}", path, errnoText(errno));
  struct stat st{};
  if (::fstat(f.fd, &st) != 0) return util::Failf("open {}: {}", path, errnoText(errno));
  if (!S_ISREG(st.st_mode)) return util::Failf("open {}: not a regular file", path);
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size <= keep) return {};
  std::string tail(keep, '\0');
  std::size_t done = 0;
  while (done < keep) {
    ssize_t n = ::pread(f.fd, tail.data() + done, keep - done, static_cast<off_t>(size - keep + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return util::Failf("read {}: {}", path, errnoText(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  tail.resize(done);
  // The first line is cut in its middle unless the byte before it ends one.
  char before = 0;
  if (::pread(f.fd, &before, 1, static_cast<off_t>(size - keep - 1)) != 1 || before != '\n') {
    auto nl = tail.find('\n');
    tail.erase(0, nl == std::string::npos ? tail.size() : nl + 1);
  }
  return WriteFileAtomic(path, tail);
}

void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

util::Status MakeDirs(const std::string& path) {
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    std::string part = path.substr(0, pos);
    if (part.empty()) continue;
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      return util::Failf("mkdir {}: {}", part, std::strerror(errno));
  }
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return util::Failf("mkdir {}: not a directory", path);
  return {};
}

}  // namespace platform
