/*
 * Formats and writes recorded play. HeadLines gives the lines at tick 0, and InputLines turns the
 * difference between two raw inputs into one line per change. InputRecorder numbers the updates,
 * keeps the last raw input, and appends each update's lines to a file it creates. A moved-from
 * recorder holds no file.
 */
#include "game/util/record.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

namespace util {
namespace {

// The runner's bounds: a pointer far outside the window is at its edge.
constexpr int kMaxCoordinate = 100'000;
constexpr double kMaxWheel = 10'000;

}  // namespace

bool IsRecording() {
  const char* v = std::getenv("RECORD");
  // Only the exact string "1" turns recording on.
  return v && std::string_view(v) == "1";
}

platform::RawInput RawOf(const platform::InputSnapshot& s) { return s.device; }

std::string InputLines(long long tick, const platform::RawInput& prev, const platform::RawInput& now) {
  std::string out;
  const int x = std::clamp(now.cursorX, -kMaxCoordinate, kMaxCoordinate);
  const int y = std::clamp(now.cursorY, -kMaxCoordinate, kMaxCoordinate);
  // Both sides are clamped before comparing, so a pointer moving only beyond the bound writes no
  // move line: x 150000 and then 200000 both read as 100000.
  if (x != std::clamp(prev.cursorX, -kMaxCoordinate, kMaxCoordinate) ||
      y != std::clamp(prev.cursorY, -kMaxCoordinate, kMaxCoordinate))
    out += fmt::format("{} move {} {}\n", tick, x, y);
  // At tick 7, a cursor going from (10,20) to (10,25) while the left button goes down yields "7
  // move 10 25" and then "7 press left".
  if (now.leftDown != prev.leftDown) out += fmt::format("{} {} left\n", tick, now.leftDown ? "press" : "release");
  if (now.rightDown != prev.rightDown) out += fmt::format("{} {} right\n", tick, now.rightDown ? "press" : "release");
  for (std::size_t i = 0; i < now.keyDown.size(); ++i)
    if (now.keyDown[i] != prev.keyDown[i])
      out += fmt::format("{} {} {}\n", tick, now.keyDown[i] ? "keydown" : "keyup",
                         platform::KeyName(static_cast<platform::Key>(i)));
  for (std::size_t i = 0; i < now.pad.down.size(); ++i)
    if (now.pad.down[i] != prev.pad.down[i])
      out += fmt::format("{} pad {} {}\n", tick, now.pad.down[i] ? "press" : "release",
                         platform::PadButtonName(static_cast<platform::PadButton>(i)));
  for (std::size_t i = 0; i < now.pad.axis.size(); ++i)
    if (now.pad.axis[i] != prev.pad.axis[i])
      out += fmt::format("{} pad axis {} {}\n", tick, platform::PadAxisName(static_cast<platform::PadAxis>(i)),
                         now.pad.axis[i]);
  // The shortest text that reads back as the same number.
  if (now.wheelY != 0) out += fmt::format("{} wheel {}\n", tick, std::clamp(now.wheelY, -kMaxWheel, kMaxWheel));
  return out;
}

std::string HeadLines(const RecordHead& head) {
  std::string out = fmt::format("# recorded play; yorie-replay --input plays it back\n0 version {}\n0 seed {}\n",
                                head.version, head.seed);
  out += fmt::format("0 monitor {}\n", head.monitorWidth);
  if (!head.debug.empty()) out += fmt::format("0 debug {}\n", head.debug);
  std::string settings = head.settings;
  // Line breaks are removed so the settings stay on one line of the file.
  std::erase(settings, '\n');
  std::erase(settings, '\r');
  out += fmt::format("0 settings {}\n", settings);
  return out;
}

Result<InputRecorder> InputRecorder::Start(const RecordHead& head) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The stamp is local time to the second. A second start within the same second gets -2, then -3
  // and so on up to 99, before giving up.
  for (int n = 1; n < 100; ++n) {
    std::string path = n == 1 ? fmt::format("record-{}.txt", stamp) : fmt::format("record-{}-{}.txt", stamp, n);
    // "x": never write over an earlier recording.
    std::FILE* f = std::fopen(path.c_str(), "wx");
    if (!f) {
      // Only a name clash moves on to the next suffix; any other open error ends the search at
      // once.
      if (errno == EEXIST) continue;
      return Failf("failed to start recording: {}: {}", path, std::strerror(errno));
    }
    std::string text = HeadLines(head);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
    return InputRecorder(f, std::move(path));
  }
  return Fail("failed to start recording: every file name tried is taken");
}

InputRecorder::InputRecorder(InputRecorder&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), path_(std::move(other.path_)), tick_(other.tick_), last_(other.last_) {}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

void InputRecorder::Record(const platform::InputSnapshot& input) {
  // Incremented first, so the first recorded update is tick 1 and never mixes with the head's tick
  // 0.
  ++tick_;
  platform::RawInput now = RawOf(input);
  std::string lines = InputLines(tick_, last_, now);
  // Kept even when nothing is written, so the next update is compared against this one.
  last_ = now;
  if (lines.empty() || !file_) return;
  std::fwrite(lines.data(), 1, lines.size(), file_);
  std::fflush(file_);
}

}  // namespace util
