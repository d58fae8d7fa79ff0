#pragma once
// Recorded play: every input that reaches the game, one update at a time, in
// the input format of yorie-replay (see README, "Recorded play"). With the
// seed, the settings, the monitor width and the program's version at its
// head, the file plays back to the same game: a player's bug report is
// main.log plus this file.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/errors.h"
#include "platform/input.h"

namespace util {

// RECORD is "1" (also from ".env").
bool IsRecording();

// What a recording starts with: the lines at tick 0.
struct RecordHead {
  std::uint64_t seed = 0;
  std::string settings;  // the settings file's JSON, on one line
  int monitorWidth = 0;
  std::string version;
  std::string debug;  // the DEBUG variable, when set
};

// The input lines of one update: what changed from the previous input, as
// "TICK VERB ARGS" lines (move, press, release, keydown, keyup, wheel, and
// the gamepad's "pad press|release BUTTON" and "pad axis AXIS VALUE").
std::string InputLines(long long tick, const platform::RawInput& prev, const platform::RawInput& now);
// The raw input that produced a snapshot (the snapshot keeps it), the
// gamepad as the pad said it rather than the keys it made.
platform::RawInput RawOf(const platform::InputSnapshot& s);
// The head's lines.
std::string HeadLines(const RecordHead& head);

class InputRecorder {
 public:
  // Creates "record-YYYYMMDD-HHMMSS.txt" (or "...-N.txt" when taken) in the
  // working folder and writes the head.
  static Result<InputRecorder> Start(const RecordHead& head);
  InputRecorder(InputRecorder&& other) noexcept;
  InputRecorder& operator=(InputRecorder&&) = delete;
  ~InputRecorder();

  // The input of the next update. Each update's lines are flushed at once,
  // so a crash or a kill loses nothing the game had seen.
  void Record(const platform::InputSnapshot& input);
  const std::string& Path() const { return path_; }

 private:
  InputRecorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_ = nullptr;
  std::string path_;
  long long tick_ = 0;
  platform::RawInput last_;
};

}  // namespace util
