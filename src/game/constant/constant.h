#pragma once
// The languages the game ships, in the order of the launch menu.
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

}  // namespace game::constant
