#pragma once
#include <string>

namespace util {

// Reads KEY=VALUE lines into the environment without overriding variables
// already set. Returns whether the file was read.
bool LoadEnvFile(const std::string& path);

}  // namespace util
