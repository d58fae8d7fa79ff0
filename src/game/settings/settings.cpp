/*
 * Holds the game's one Settings value and keeps it in a JSON file. Load reads the file, falls back
 * to fixed defaults when it does not exist, then corrects the language and the volumes. Change
 * steps one row of the settings page and saves at once through Encode and an atomic write.
 * AllRowTexts gives each row's label and choice keys, and CurrentChoice maps the current values
 * onto those keys.
 */
#include "game/settings/settings.h"

#include <algorithm>
#include <iterator>

#include "base/json.h"
#include "base/log.h"
#include "game/constant/constant.h"
#include "platform/app.h"
#include "platform/files.h"

namespace game::settings {

Settings Current;

int Width(const Resolution& r) { return constant::ScreenSizeOf(r).Width; }
int Height(const Resolution& r) { return constant::ScreenSizeOf(r).Height; }

const std::vector<Resolution>& WindowSizes() {
  // This is built once, keeping the windowed entries of the constant list in that list's order.
  static const std::vector<Resolution> sizes = [] {
    std::vector<Resolution> out;
    for (const auto& s : constant::AllScreenSizes)
      if (s.Windowed) out.emplace_back(s.Text);
    return out;
  }();
  return sizes;
}

namespace {

bool isWindowSize(const Resolution& r) { return std::ranges::find(WindowSizes(), r) != WindowSizes().end(); }

}  // namespace

// Returns the last size, in list order, whose width is strictly below the monitor's, or the first
// size when none is. If the widths were 1280 and 1920, a 1920-wide monitor would get the 1280 one.
Resolution WindowSizeFor(int monitorWidth) {
  Resolution best = WindowSizes().front();
  for (const auto& size : WindowSizes())
    if (Width(size) < monitorWidth) best = size;
  return best;
}

// These defaults apply only when no file exists; any field not set here keeps its Settings{}
// value.
Settings getDefaultSettings() {
  Settings s;
  s.Fullscreen = true;
  s.Lang = "ja";
  s.FXVolume = 5;
  s.MusicVolume = 5;
  return s;
}

const std::vector<RowTexts>& AllRowTexts() {
  // Rows appear in page order; the volume rows have no choice texts because they show a number.
  static const std::vector<RowTexts> rows = {
      {Row::Fullscreen, "screen_type", {"fullscreen", "window"}},
      {Row::WindowSize, "resolution", WindowSizes()},
      {Row::MusicVolume, "volume_bgm", {}},
      {Row::FXVolume, "volume_fx", {}},
      {Row::TextSpeed, "text_speed", {"text_slow", "text_normal", "text_fast"}},
      {Row::AutoAdvance, "auto_advance", {"auto_off", "auto_on"}},
  };
  return rows;
}

std::string CurrentChoice(const Settings& s, Row row) {
  switch (row) {
    case Row::Fullscreen: return s.Fullscreen ? "fullscreen" : "window";
    // While fullscreen, the size row shows no choice.
    case Row::WindowSize: return s.Fullscreen ? "" : s.WindowedResolution;
    case Row::TextSpeed: return "text_" + std::string(TextSpeedName(s.TextSpeed));
    case Row::AutoAdvance: return s.AutoAdvance ? "auto_on" : "auto_off";
    case Row::None:
    case Row::MusicVolume:
    case Row::FXVolume: break;
  }
  return "";
}

// Normal, and any value outside the enum, read as "normal".
std::string_view TextSpeedName(TextSpeed s) {
  switch (s) {
    case TextSpeed::Slow: return "slow";
    case TextSpeed::Fast: return "fast";
    case TextSpeed::Normal: break;
  }
  return "normal";
}

// The keys are written in a fixed order; TextSpeed and AutoAdvance are added only when they differ
// from Settings{}.
std::string Encode(const Settings& s) {
  std::string out = fmt::format(
      "{{\n  \"Fullscreen\": {},\n  \"Lang\": {},\n  \"FXVolume\": {},\n  \"MusicVolume\": {},\n"
      "  \"Resolution\": {},\n  \"WindowedResolution\": {}",
      s.Fullscreen ? "true" : "false", util::JsonQuote(s.Lang), s.FXVolume, s.MusicVolume,
      util::JsonQuote(s.Resolution), util::JsonQuote(s.WindowedResolution));
  // The comforts only when used: an untouched file stays as it always was.
  const Settings plain;
  if (s.TextSpeed != plain.TextSpeed)
    out += fmt::format(",\n  \"TextSpeed\": {}", util::JsonQuote(std::string(TextSpeedName(s.TextSpeed))));
  if (s.AutoAdvance != plain.AutoAdvance) out += fmt::format(",\n  \"AutoAdvance\": {}", s.AutoAdvance);
  out += "\n}";
  return out;
}

// Keys missing from the text leave into unchanged. An unknown or missing speed name also leaves
// into.TextSpeed as it was.
util::Status Decode(std::string_view text, Settings& into) {
  using util::JsonValue;
  TRY_ASSIGN(auto root, util::ParseJson(text));
  util::JsonDecoder dec;
  std::string speed;
  dec.Object(root, {
      {"Fullscreen", [&](const JsonValue& v) { dec.Bool(v, into.Fullscreen); }},
      {"Lang", [&](const JsonValue& v) { dec.String(v, into.Lang); }},
      {"FXVolume", [&](const JsonValue& v) { dec.Int(v, into.FXVolume); }},
      {"MusicVolume", [&](const JsonValue& v) { dec.Int(v, into.MusicVolume); }},
      {"Resolution", [&](const JsonValue& v) { dec.String(v, into.Resolution); }},
      {"WindowedResolution", [&](const JsonValue& v) { dec.String(v, into.WindowedResolution); }},
      {"TextSpeed", [&](const JsonValue& v) { dec.String(v, speed); }},
      {"AutoAdvance", [&](const JsonValue& v) { dec.Bool(v, into.AutoAdvance); }},
  });
  // For example, "fast" sets TextSpeed::Fast.
  for (auto s : {TextSpeed::Slow, TextSpeed::Normal, TextSpeed::Fast})
    if (speed == TextSpeedName(s)) into.TextSpeed = s;
  return dec.Result();
}

util::Status Load() {
  auto read = platform::ReadWholeFile(kFileName, platform::kSettingsFileLimit);
  // A missing file is not an error; any other read failure is wrapped and returned.
  if (!read && read.error().Is(util::ErrorKind::NotExist)) {
    Current = getDefaultSettings();
    return {};
  }
  TRY_ASSIGN_WRAP(auto content, std::move(read), "failed to load the settings file {}", kFileName);
  // The reset means fields missing from the file take their Settings{} values, not the
  // fresh-install defaults.
  Current = Settings{};
  TRY_WRAP(Decode(content, Current), "failed to load the settings file {}", kFileName);
  // A language the game has no scripts for would end it on the first
  // update; take the default, as an unknown resolution counts as 1920x1080.
  const auto& langs = constant::AllLanguages;
  if (std::none_of(langs.begin(), langs.end(), [](const auto& l) { return l.ID == Current.Lang; })) {
    util::log::Printf("settings: unknown language \"{}\", using \"{}\"", Current.Lang, getDefaultSettings().Lang);
    Current.Lang = getDefaultSettings().Lang;
  }
  // The settings page steps volumes by one within 0..10; hold them there.
  Current.MusicVolume = std::clamp(Current.MusicVolume, 0, 10);
  Current.FXVolume = std::clamp(Current.FXVolume, 0, 10);
  return {};
}

util::Status Save() { return platform::WriteFileAtomic(kFileName, Encode(Current)); }

// Every row except a window size while fullscreen ends in Save, and any write error is what gets
// returned; isDecrement matters only for the stepped rows.
util::Status Change(Row row, bool isDecrement) {
  switch (row) {
    case Row::Fullscreen:
      Current.Fullscreen = !Current.Fullscreen;
      // A fresh install has no window size (the defaults leave it empty):
      // the window must still get one the player can see chosen and step.
      if (!Current.Fullscreen && !isWindowSize(Current.WindowedResolution))
        Current.WindowedResolution = WindowSizeFor(platform::MonitorWidth());
      break;
    case Row::WindowSize: {
      if (Current.Fullscreen) return {};
      const auto& sizes = WindowSizes();
      const int n = static_cast<int>(sizes.size());
      auto it = std::ranges::find(sizes, Current.WindowedResolution);
      // A value not offered (empty, or a size written into the file by
      // hand) stands just outside the list: either arrow leads onto it.
      int i = isDecrement ? n : -1;
      if (it != sizes.end()) i = static_cast<int>(it - sizes.begin());
      // Both arrows wrap around. With 3 sizes, a value not in the list goes to index 2 on
      // decrement, since (3+2)%3 is 2, and to index 0 on increment; from index 2, increment wraps
      // to 0.
      i = isDecrement ? (i + n - 1) % n : (i + 1) % n;
      Current.WindowedResolution = sizes[i];
      break;
    }
    case Row::MusicVolume: Current.MusicVolume = std::clamp(Current.MusicVolume + (isDecrement ? -1 : 1), 0, 10); break;
    case Row::FXVolume: Current.FXVolume = std::clamp(Current.FXVolume + (isDecrement ? -1 : 1), 0, 10); break;
    case Row::TextSpeed:
      // Unlike the window size, text speed stops at Slow and Fast instead of wrapping.
      Current.TextSpeed = static_cast<TextSpeed>(
          std::clamp(static_cast<int>(Current.TextSpeed) + (isDecrement ? -1 : 1), static_cast<int>(TextSpeed::Slow),
                     static_cast<int>(TextSpeed::Fast)));
      break;
    case Row::AutoAdvance: Current.AutoAdvance = !Current.AutoAdvance; break;
    case Row::None: break;
  }
  return Save();
}

}  // namespace game::settings
