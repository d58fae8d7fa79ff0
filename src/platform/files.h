#pragma once
// Files of the working directory (settings, .env, slots, the log, the
// runner's input). Anyone can put anything there: a named pipe, a link to a
// device, a folder, a file of gigabytes. Reads take regular files only,
// never block on opening and stop at a size limit; writes go through a
// temporary file so a crash or a full disk never leaves a half-written file.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/errors.h"

namespace platform {

// Size limits per kind of file. Each is far above what the game writes (a
// settings file is about 150 bytes, a slot a few KiB) and far below what
// would hurt if it were read whole.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;
inline constexpr std::size_t kEnvFileLimit = 64 * 1024;
inline constexpr std::size_t kSlotFileLimit = 1024 * 1024;
inline constexpr std::size_t kInputFileLimit = 64 * 1024 * 1024;  // yorie-replay's input scripts
// main.log stays under kLogFileLimit: past it, only its last kLogFileKeep
// bytes are kept (from the start of a line). A run logs a few KiB an hour.
inline constexpr std::size_t kLogFileLimit = 1024 * 1024;
inline constexpr std::size_t kLogFileKeep = 512 * 1024;

// The whole regular file, at most `limit` bytes. Errors: kind NotExist when
// it is missing ("open <path>: file does not exist"); "open <path>: not a
// regular file" for a folder, pipe, socket or device (opening never waits
// for a writer); "read <path>: larger than <limit> bytes"; other system errors.
util::Result<std::string> ReadWholeFile(const std::string& path, std::size_t limit);

// Replaces `path` with `content` atomically: a temporary file with a unique
// name in the same folder, created exclusively (a link planted under that
// name is never followed), written and flushed to disk, then renamed over
// `path`, and the folder flushed. Temporary files left by processes that no
// longer run (a kill in the middle of a write) are removed first. A file
// without any write permission is left alone: "write <path>: the file is
// read-only".
util::Status WriteFileAtomic(const std::string& path, std::string_view content);

// Replaces the regular file `path` by its last `keep` bytes at most, cut
// after a line break so that it starts with a whole line (the same safe way
// as WriteFileAtomic). A file no longer than `keep` is left as it is.
util::Status KeepFileTail(const std::string& path, std::size_t keep);

// Writing to a pipe whose reader has gone (standard output piped into a
// program that ended) fails with an error instead of ending the process.
void IgnoreBrokenPipes();

// The prefix of the temporary files of `path` ("<name>.tmp-"); tests look
// for leftovers with it.
std::string TempPrefix(const std::string& path);

// Makes a folder and its missing parents (0755 before the umask); an error
// when one cannot be made or a part is not a folder.
util::Status MakeDirs(const std::string& path);

}  // namespace platform
