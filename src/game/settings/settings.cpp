#include "game/settings/settings.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/utf8.h"
#include "platform/files.h"

namespace game::settings {

Settings Current;

int Width(const Resolution& r) {
  if (r == "1280x720") return 1280;
  if (r == "2560x1440") return 2560;
  return 1920;
}

int Height(const Resolution& r) {
  if (r == "1280x720") return 720;
  if (r == "2560x1440") return 1440;
  return 1080;
}

Settings getDefaultSettings() {
  Settings s;
  s.Fullscreen = true;
  s.Lang = "ja";
  s.FXVolume = 5;
  s.MusicVolume = 5;
  return s;
}

std::string Encode(const Settings& s) {
  return fmt::format(
      "{{\n  \"Fullscreen\": {},\n  \"Lang\": {},\n  \"FXVolume\": {},\n  \"MusicVolume\": {},\n"
      "  \"Resolution\": {},\n  \"WindowedResolution\": {}\n}}",
      s.Fullscreen ? "true" : "false", util::JsonQuote(s.Lang), s.FXVolume, s.MusicVolume,
      util::JsonQuote(s.Resolution), util::JsonQuote(s.WindowedResolution));
}

util::Status Decode(std::string_view text, Settings& into) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return util::Fail(e.what());
  }
  if (!j.is_object()) return util::Fail("json: cannot unmarshal " + std::string(j.type_name()) + " into settings");
  for (auto& [key, value] : j.items()) {
    try {
      if (util::EqualFold(key, "Fullscreen"))
        into.Fullscreen = value.get<bool>();
      else if (util::EqualFold(key, "Lang"))
        into.Lang = value.get<std::string>();
      else if (util::EqualFold(key, "FXVolume"))
        into.FXVolume = value.get<int>();
      else if (util::EqualFold(key, "MusicVolume"))
        into.MusicVolume = value.get<int>();
      else if (util::EqualFold(key, "Resolution"))
        into.Resolution = value.get<std::string>();
      else if (util::EqualFold(key, "WindowedResolution"))
        into.WindowedResolution = value.get<std::string>();
    } catch (const nlohmann::json::exception& e) {
      return util::Fail(fmt::format("json: cannot unmarshal {} into settings field {}", value.type_name(), key));
    }
  }
  return {};
}

util::Status Load() {
  auto content = platform::ReadWholeFile(kFileName);
  if (!content) {
    if (content.error().Is(util::ErrorKind::NotExist)) {
      Current = getDefaultSettings();
      return {};
    }
    return std::unexpected(content.error());
  }
  Current = Settings{};
  return Decode(*content, Current);
}

util::Status Save() { return platform::WriteFileAtomic(kFileName, Encode(Current)); }

util::Status Change(Row row, bool isDecrement) {
  switch (row) {
    case kRowFullscreen: Current.Fullscreen = !Current.Fullscreen; break;
    case kRowWindowSize: {
      if (Current.Fullscreen) return {};
      static const std::array<const char*, 2> sizes = {"1280x720", "1920x1080"};
      auto it = std::find(sizes.begin(), sizes.end(), Current.WindowedResolution);
      if (it != sizes.end()) {
        int i = static_cast<int>(it - sizes.begin());
        int n = static_cast<int>(sizes.size());
        i = isDecrement ? (i + n - 1) % n : (i + 1) % n;
        Current.WindowedResolution = sizes[i];
      }
      break;
    }
    case kRowMusicVolume: Current.MusicVolume = std::clamp(Current.MusicVolume + (isDecrement ? -1 : 1), 0, 10); break;
    case kRowFXVolume: Current.FXVolume = std::clamp(Current.FXVolume + (isDecrement ? -1 : 1), 0, 10); break;
    default: break;
  }
  return Save();
}

}  // namespace game::settings
