#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

util::Result<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    int err = errno;
    if (err == ENOENT) return util::Fail(fmt::format("open {}: file does not exist", path), util::ErrorKind::NotExist);
    return util::Fail(fmt::format("open {}: {}", path, std::strerror(err)));
  }
  // Reading a folder throws from the stream buffer instead of setting badbit.
  try {
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return util::Fail(fmt::format("read {}: {}", path, std::strerror(errno)));
    return content;
  } catch (const std::exception&) {
    return util::Fail(fmt::format("read {}: {}", path, std::strerror(errno ? errno : EIO)));
  }
}

util::Status WriteFileAtomic(const std::string& path, std::string_view content) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return util::Fail(fmt::format("open {}: {}", path, std::strerror(errno)));
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return util::Fail(fmt::format("write {}: {}", path, std::strerror(err)));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return util::Fail(fmt::format("write {}: {}", path, std::strerror(err)));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return util::Fail(fmt::format("rename {}: {}", path, std::strerror(err)));
  }
  return {};
}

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
