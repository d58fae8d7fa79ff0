#pragma once
// The user's lasting choices, read from "settings.json" at start and written
// back after each change.
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace game::settings {

using Resolution = std::string;

int Width(const Resolution& r);
int Height(const Resolution& r);

// The window sizes the settings page offers, smallest first (the sizes of
// constant::AllScreenSizes marked Windowed).
const std::vector<Resolution>& WindowSizes();
// The window size taken when a window is asked for and none is chosen: the
// largest offered size narrower than the monitor, so that the window and
// its frame fit on it; the smallest when none is.
Resolution WindowSizeFor(int monitorWidth);

// How fast the letters of story and day lines appear; Normal is the
// scenes' own pace.
enum class TextSpeed : int { Slow = 0, Normal = 1, Fast = 2 };
// The names the settings file and the page's texts use ("slow", ...).
std::string_view TextSpeedName(TextSpeed s);

struct Settings {
  bool Fullscreen = false;
  std::string Lang;
  int FXVolume = 0;
  int MusicVolume = 0;
  settings::Resolution Resolution;
  settings::Resolution WindowedResolution;
  // Player comforts, kept after the keys above in the file and written only
  // when they differ from these values, so a file without them reads as
  // these and a reader that knows only the keys above reads ours.
  settings::TextSpeed TextSpeed = TextSpeed::Normal;
  bool AutoAdvance = false;
  bool operator==(const Settings&) const = default;
};

// A row of the settings page, numbered from the top; None for no row.
enum class Row : int {
  None = 0,
  Fullscreen = 1,
  WindowSize = 2,
  MusicVolume = 3,
  FXVolume = 4,
  TextSpeed = 5,
  AutoAdvance = 6
};
inline constexpr int kRows = 6;

// What the settings page writes on a row, as keys of ui.csv's "settings"
// texts: its label and the choices it names, left to right (none where it
// shows a number).
struct RowTexts {
  settings::Row Row;
  std::string Label;
  std::vector<std::string> Choices;
};
// Every row, top to bottom.
const std::vector<RowTexts>& AllRowTexts();
// The choice of `row` that `s` holds ("" where the row shows a number, and
// for a window size while the game is full screen).
std::string CurrentChoice(const Settings& s, settings::Row row);

extern Settings Current;

inline constexpr const char* kFileName = "settings.json";

Settings getDefaultSettings();
util::Status Load();
util::Status Save();
// One step on a row of the settings page, then Save. Switching to a window
// with no offered size chosen takes WindowSizeFor the monitor; stepping the
// window size from a value that is not offered goes to the first offered
// size forward and to the last backward.
util::Status Change(Row row, bool isDecrement);

// The file's exact text for a record (keys in order, two-space indent, no
// final line feed).
std::string Encode(const Settings& s);
// Decodes over `into`: keys match without regard to case, unknown keys are
// ignored, and so is a text speed this version does not know.
util::Status Decode(std::string_view text, Settings& into);

}  // namespace game::settings
