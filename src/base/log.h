#pragma once
// The process-wide log. Lines are "YYYY/MM/DD HH:MM:SS message". Until
// UseFileAndStdout() is called lines go to standard error only.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/errors.h"

namespace util::log {

// Opens (appends to, creates) the log file. Does not yet route lines there.
Status OpenFile(const std::string& path);
void UseFileAndStdout();
void Close();

void Print(std::string_view message);

template <typename... Args>
void Printf(fmt::format_string<Args...> f, Args&&... args) {
  Print(fmt::format(f, std::forward<Args>(args)...));
}

// Logs the message and exits with status 1.
[[noreturn]] void Fatal(std::string_view message);  // through util::Exit

// Tests observe log lines (the message only, without the time stamp).
using Sink = std::function<void(std::string_view)>;
void SetTestSink(Sink sink);

std::string Timestamp();

}  // namespace util::log
