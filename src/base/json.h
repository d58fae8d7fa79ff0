#pragma once
// The JSON files of the game: settings, save slots, catalogues, cake
// configurations.
#include <string>
#include <string_view>

namespace util {

// A JSON string literal; also escapes <, > and & as \u003c, \u003e and \u0026,
// as the save files always have.
std::string JsonQuote(std::string_view s);

}  // namespace util
