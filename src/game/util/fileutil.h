#pragma once
// Files of the working directory (settings, slots): written atomically so a
// crash or a full disk never leaves a half-written file behind.
#include <string>
#include <string_view>

#include "base/errors.h"

namespace util {

// Whole file, or an error of kind NotExist when it is missing.
Result<std::string> ReadWholeFile(const std::string& path);
// Writes a temporary file in the same folder, then renames it over `path`.
Status WriteFileAtomic(const std::string& path, std::string_view content);

// JSON helpers shared by the settings and save formats.
std::string JsonQuote(std::string_view s);  // escapes <, >, & as \u003c, \u003e, \u0026
bool EqualFold(std::string_view a, std::string_view b);

}  // namespace util
