#pragma once
// Files of the working directory (settings, slots): written atomically so a
// crash or a full disk never leaves a half-written file behind.
#include <string>
#include <string_view>

#include "base/errors.h"

namespace platform {

// Whole file, or an error of kind NotExist when it is missing.
util::Result<std::string> ReadWholeFile(const std::string& path);
// Writes a temporary file in the same folder, then renames it over `path`.
util::Status WriteFileAtomic(const std::string& path, std::string_view content);
// Makes a folder and its missing parents (0755 before the umask); an error
// when one cannot be made or a part is not a folder.
util::Status MakeDirs(const std::string& path);

}  // namespace platform
