#pragma once
// Shared test helpers: a scratch working directory, captured log lines and an
// exit hook that turns util::Exit into an exception.
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"

namespace testsupport {

// Makes and enters a fresh temporary folder; leaves and removes it on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
};

// Collects log messages (without time stamps) while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& line) const;

 private:
  std::vector<std::string> lines_;
};

// util::Exit throws this while an ExitTrap is alive.
struct ExitCalled {
  int status;
};
class ExitTrap {
 public:
  ExitTrap();
  ~ExitTrap();
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // nullptr unsets
  ~ScopedEnv();

 private:
  std::string name_;
  bool had_;
  std::string old_;
};

}  // namespace testsupport
