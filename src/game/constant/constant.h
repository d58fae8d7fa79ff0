#pragma once
// The languages the game ships and the screen sizes it draws at.
#include <array>
#include <string_view>

namespace game::constant {

struct Language {
  std::string_view ID;             // the code of settings and script folders
  std::string_view LocalizedName;  // the language's name in itself
};

inline constexpr std::array<Language, 4> AllLanguages{{
    {"ja", "日本語"},
    {"en", "English"},
    {"zh-cn", "简体中文"},
    {"zh-tw", "繁體中文"},
}};

// A screen size the game draws at, named as the settings file writes it.
struct ScreenSize {
  std::string_view Text;
  int Width;
  int Height;
  bool Windowed;  // offered as a window size on the settings page
};

// Every resolution, smallest first. Settings, layout, full screen and the
// settings page all read this list; any other text counts as kDefaultSize.
inline constexpr std::array<ScreenSize, 3> AllScreenSizes{{
    {"1280x720", 1280, 720, true},
    {"1920x1080", 1920, 1080, true},
    {"2560x1440", 2560, 1440, false},
}};

// The size of the given text, or nullptr when it names none of them.
constexpr const ScreenSize* FindScreenSize(std::string_view text) {
  for (const auto& s : AllScreenSizes)
    if (s.Text == text) return &s;
  return nullptr;
}

// What an unknown or empty resolution text counts as.
inline constexpr const ScreenSize& kDefaultSize = *FindScreenSize("1920x1080");

// The size of the text, the default for any other.
constexpr const ScreenSize& ScreenSizeOf(std::string_view text) {
  const ScreenSize* s = FindScreenSize(text);
  return s ? *s : kDefaultSize;
}

}  // namespace game::constant
