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
std::string filePath;
std::size_t fileSize = 0;
SizeLimit sizeLimit;
std::string trouble;  // why the file gets no lines, empty while it does
bool toFileAndStdout = false;
bool stdoutBroken = false;  // a write failed (a pipe whose reader left): lines skip it
Sink testSink;

// Opens the log file the careful way: never waits on a named pipe and takes
// regular files only, so a pipe or a device planted as main.log can neither
// hang nor feed the game.
Result<std::FILE*> openLogFile(const std::string& path, std::size_t& size) {
  // Read access only to look at the last byte; a file we may only write to still takes lines.
  constexpr int kFlags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDWR | kFlags, 0666);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | kFlags, 0666);
  if (fd < 0) return Fail(fmt::format("open {}: {}", path, std::strerror(errno)));
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(fmt::format("open {}: not a regular file", path));
  }
  if (int flags = ::fcntl(fd, F_GETFL); flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  size = static_cast<std::size_t>(st.st_size);
  // A run that ended in the middle of a line (killed, disk full) must not
  // have the next run's first line glued to it.
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n' && ::write(fd, "\n", 1) == 1) ++size;
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    ::close(fd);
    return Fail(fmt::format("open {}: {}", path, std::strerror(errno)));
  }
  return f;
}

// Writes all of `text` to `f`; false when the stream refused any of it.
bool writeAll(std::FILE* f, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
}

// The same file descriptor target: a terminal shared by both streams, or one
// file both were sent to.
bool sameTarget(int a, int b) {
  struct stat sa{}, sb{};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void toStdout(std::string_view line) {
  if (stdoutBroken) return;
  if (!writeAll(stdout, line)) {
    stdoutBroken = true;
    std::clearerr(stdout);
  }
}

// Called with the lock held. The line goes to standard output (or standard
// error before UseFileAndStdout) instead of the file that failed.
void fileFailed(std::string why) {
  if (file) std::fclose(file);
  file = nullptr;
  trouble = std::move(why);
  std::string line = Timestamp() + " " + Escape("cannot write logfile:" + trouble) + "\n";
  if (toFileAndStdout)
    toStdout(line);
  else
    (void)writeAll(stderr, line);
}

// Called with the lock held, when the file is over its limit.
void cutFile() {
  if (!file || sizeLimit.max == 0 || fileSize <= sizeLimit.max || !sizeLimit.cut) return;
  std::fclose(file);
  file = nullptr;
  Status cut = sizeLimit.cut(filePath);
  if (!cut) sizeLimit.cut = nullptr;  // once is enough: the file stays long
  auto reopened = openLogFile(filePath, fileSize);
  if (!reopened) return fileFailed(reopened.error().Text());
  file = *reopened;
  if (!cut) {
    std::string line = Timestamp() + " " + Escape("cannot shorten logfile:" + cut.error().Text()) + "\n";
    if (writeAll(file, line)) fileSize += line.size();
  }
}

}  // namespace

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string Escape(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    auto c = static_cast<unsigned char>(message[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else if (c == 0xc2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(message[i + 1]) <= 0x9f) {
      // U+0080 to U+009F: some terminals take these as commands too.
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(message[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Status OpenFile(const std::string& path, SizeLimit limit) {
  std::lock_guard lock(mu);
  if (file) std::fclose(file);
  file = nullptr;
  filePath = path;
  sizeLimit = std::move(limit);
  auto opened = openLogFile(path, fileSize);
  if (!opened) {
    trouble = opened.error().Text();
    return std::unexpected(opened.error());
  }
  file = *opened;
  trouble.clear();
  cutFile();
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
  stdoutBroken = false;
  trouble.clear();
  sizeLimit = {};
}

std::string FileTrouble() {
  std::lock_guard lock(mu);
  return trouble;
}

void Print(std::string_view message) {
  std::lock_guard lock(mu);
  if (testSink) testSink(message);
  std::string line = Timestamp() + " " + Escape(message) + "\n";
  if (!toFileAndStdout) {
    (void)writeAll(stderr, line);
    return;
  }
  if (file) {
    if (writeAll(file, line)) {
      fileSize += line.size();
      cutFile();
    } else {
      fileFailed(fmt::format("write {}: {}", filePath, std::strerror(errno)));
    }
  }
  toStdout(line);
}

void Fatal(std::string_view message) {
  Print(message);
  {
    std::lock_guard lock(mu);
    if (toFileAndStdout && (stdoutBroken || !sameTarget(STDOUT_FILENO, STDERR_FILENO)))
      (void)writeAll(stderr, Timestamp() + " " + Escape(message) + "\n");
  }
  Exit(1);
}

void SetTestSink(Sink sink) {
  std::lock_guard lock(mu);
  testSink = std::move(sink);
}

}  // namespace util::log
