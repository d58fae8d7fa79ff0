#pragma once
// The process-wide log. Lines are "YYYY/MM/DD HH:MM:SS message". Until
// UseFileAndStdout() is called lines go to standard error only.
//
// One message is always one line: control characters in it are written
// escaped. Neither a closed standard output nor a log file that cannot be
// written stops the game: the line goes where it still can, and
// FileTrouble() says what went wrong so the game can show it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/errors.h"

namespace util::log {

// Keeps the log file from growing without end: when it is larger than `max`
// bytes, at opening or after a line, `cut` is called with its path to
// shorten it (it is closed meanwhile and opened again after). A `cut` that
// fails is not tried again in this run.
struct SizeLimit {
  std::size_t max = 0;  // 0: no limit
  std::function<Status(const std::string& path)> cut;
};

// Opens (appends to, creates) the log file. Does not yet route lines there.
// On failure the log goes on without a file and FileTrouble() tells why.
Status OpenFile(const std::string& path, SizeLimit limit = {});
void UseFileAndStdout();
void Close();

// Empty while the log file works; otherwise why lines no longer reach it
// (it could not be opened, or a write failed, as on a full disk).
std::string FileTrouble();

void Print(std::string_view message);

template <typename... Args>
void Printf(fmt::format_string<Args...> f, Args&&... args) {
  Print(fmt::format(f, std::forward<Args>(args)...));
}

// Logs the message and exits with status 1. The line also goes to standard
// error when the log writes to the file and standard output, so someone who
// started the game from a shell sees why it ended.
[[noreturn]] void Fatal(std::string_view message);  // through util::Exit

// The message as written: control characters as "\n", "\t", "\r" or
// "\xHH" (C1 controls in UTF-8 as "\u00HH"); every other byte as it is.
std::string Escape(std::string_view message);

// Tests observe log lines (the message only, without the time stamp).
using Sink = std::function<void(std::string_view)>;
void SetTestSink(Sink sink);

std::string Timestamp();

}  // namespace util::log

namespace util {

// For an error the game goes on without (a sound that does not start, a
// player's file it could not read): logs "<what>: <cause>" and drops it.
template <typename T, typename... Args>
void LogIfError(const Result<T>& result, fmt::format_string<Args...> what, Args&&... args) {
  if (!result) log::Print(fmt::format(what, std::forward<Args>(args)...) + ": " + result.error().Text());
}

}  // namespace util
