#include "base/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace util::log {
namespace {

std::mutex mu;
std::FILE* file = nullptr;
bool toFileAndStdout = false;
Sink testSink;

}  // namespace

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec);
}

Status OpenFile(const std::string& path) {
  std::lock_guard lock(mu);
  // Never waits on a named pipe and writes to regular files only: a pipe or
  // a device planted as main.log must not hang or feed the game.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(fmt::format("open {}: {}", path, std::strerror(errno)));
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(fmt::format("open {}: not a regular file", path));
  }
  if (int flags = ::fcntl(fd, F_GETFL); flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    ::close(fd);
    return Fail(fmt::format("open {}: {}", path, std::strerror(errno)));
  }
  file = f;
  return {};
}

void UseFileAndStdout() {
  std::lock_guard lock(mu);
  toFileAndStdout = true;
}

void Close() {
  std::lock_guard lock(mu);
  if (file) std::fclose(file);
  file = nullptr;
  toFileAndStdout = false;
}

void Print(std::string_view message) {
  std::lock_guard lock(mu);
  if (testSink) testSink(message);
  std::string line = Timestamp() + " " + std::string(message) + "\n";
  if (toFileAndStdout) {
    if (file) {
      std::fputs(line.c_str(), file);
      std::fflush(file);
    }
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
  } else {
    std::fputs(line.c_str(), stderr);
  }
}

void Fatal(std::string_view message) {
  Print(message);
  Exit(1);
}

void SetTestSink(Sink sink) {
  std::lock_guard lock(mu);
  testSink = std::move(sink);
}

}  // namespace util::log
