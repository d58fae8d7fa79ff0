/*
 * File and text helpers. A whole file is read with a missing file told apart from other failures.
 * A file is written through a temporary beside it, so the target is replaced in one rename.
 * Strings are quoted for JSON, and ASCII text is compared without case.
 */
#include "game/util/fileutil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

Result<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    int err = errno;
    // A missing file carries ErrorKind::NotExist so callers can tell it from other open failures.
    if (err == ENOENT) return Fail(fmt::format("open {}: no such file or directory", path), ErrorKind::NotExist);
    return Fail(fmt::format("open {}: {}", path, std::strerror(err)));
  }
  // Reading a folder throws from the stream buffer instead of setting badbit.
  try {
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Fail(fmt::format("read {}: {}", path, std::strerror(errno)));
    return content;
  } catch (const std::exception&) {
    // When errno is 0 the message reports EIO.
    return Fail(fmt::format("read {}: {}", path, std::strerror(errno ? errno : EIO)));
  }
}

Status WriteFileAtomic(const std::string& path, std::string_view content) {
  // The temporary "<path>.tmp" sits in the same folder as the target, so the rename replaces the
  // target in one step and readers see either the old or the new content.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return Fail(fmt::format("open {}: {}", path, std::strerror(errno)));
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      // A write cut short by a signal is retried, and a short write loops on for the rest.
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return Fail(fmt::format("write {}: {}", path, std::strerror(err)));
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed to disk before the rename, so the new name never points at unwritten
  // content.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(fmt::format("write {}: {}", path, std::strerror(err)));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Fail(fmt::format("rename {}: {}", path, std::strerror(err)));
  }
  return {};
}

std::string JsonQuote(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
  }
  out += "\"";
  return out;
}

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters are folded; every other byte must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace util
