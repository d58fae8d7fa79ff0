#pragma once
// The program's version: the commit it was built from ("git describe" when
// the build was configured), or "unknown" outside a git checkout.
namespace util {
const char* ProgramVersion();
}  // namespace util
