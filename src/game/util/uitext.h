#pragma once
// Fixed texts of the user interface, one table per language
// ("scripts/prod/<lang>/ui.csv": section, key, text), looked up by section
// and key when drawn, so a reload shows on the next frame.
#include <map>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "lib/fs.h"

namespace util {

// Adds the records of lang's ui.csv to the process-wide table (a later record
// with the same section and key wins). Records before a syntax error stay.
Status LoadUIText(std::string_view lang);
// The same from another file source (fuzzers, tools).
Status LoadUIText(const lib::FileSystem& fs, std::string_view lang);
// The text under section.key, or the empty text. No allocation.
const std::string& GetLocalizedText(std::string_view category, std::string_view field);
// Empties the table (tests).
void ResetUIText();

// Replaces each ${name} (names compared without regard to case) by its value,
// the empty text when there is none. An unterminated "${" is an error.
using TextValues = std::map<std::string, std::string>;
Result<std::string> ExpandText(std::string_view text, const TextValues& values);

}  // namespace util
