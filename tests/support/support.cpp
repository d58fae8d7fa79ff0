/*
 * Scoped test helpers, each undoing in its destructor what its constructor set: the working
 * directory, the log sink, the exit hook or one environment variable.
 */
#include "support/support.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "base/log.h"

namespace testsupport {

ScratchDir::ScratchDir() {
  previous_ = std::filesystem::current_path();
  std::random_device rd;
  // Two random_device draws name the folder, so separate test processes rarely collide.
  path_ = std::filesystem::temp_directory_path() / ("yorie-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::filesystem::current_path(previous_);
  // The error_code form keeps a removal failure from throwing out of a destructor. The working
  // directory is restored first, so the folder is no longer the current one when it is removed.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  util::log::SetTestSink([this](std::string_view m) { lines_.emplace_back(m); });
}
LogCapture::~LogCapture() { util::log::SetTestSink(nullptr); }
bool LogCapture::Contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

namespace {
[[noreturn]] void throwExit(int status) { throw ExitCalled{status}; }
}  // namespace
ExitTrap::ExitTrap() { util::SetExitHook(&throwExit); }
ExitTrap::~ExitTrap() { util::SetExitHook(nullptr); }

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  if (old) old_ = old;
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}
ScopedEnv::~ScopedEnv() {
  if (had_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace testsupport
