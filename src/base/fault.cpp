/*
 * Collects the current call stack for faults where the standard stacktrace is available, and ends
 * the process through an optional hook that runs before std::exit.
 */
#include <cstdlib>

#include "base/errors.h"

#ifdef YORIE_HAVE_STACKTRACE
#include <stacktrace>
#endif

namespace util {
namespace {
ExitHook exitHook = nullptr;
}

std::vector<StackFrame> CurrentStack() {
  std::vector<StackFrame> frames;
#ifdef YORIE_HAVE_STACKTRACE
  for (const auto& entry : std::stacktrace::current(1)) {
    std::string file = entry.source_file();
    if (file.empty()) continue;  // no debug information for this frame
    frames.push_back({std::move(file), static_cast<int>(entry.source_line())});
  }
#endif
  return frames;
}

void SetExitHook(ExitHook hook) { exitHook = hook; }

void Exit(int status) {
  // A hook that returns still leads to std::exit.
  if (exitHook) exitHook(status);
  std::exit(status);
}

}  // namespace util
