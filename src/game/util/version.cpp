/*
 * Returns the version string fixed at build, else "unknown".
 */
#include "game/util/version.h"

#ifndef YORIE_VERSION
#define YORIE_VERSION "unknown"
#endif

namespace util {
const char* ProgramVersion() { return YORIE_VERSION; }
}  // namespace util
