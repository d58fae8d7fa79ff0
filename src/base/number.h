#pragma once
// Whole numbers written in data files and scripts.
#include <string_view>

#include "base/errors.h"

namespace util {

// A decimal whole number: an optional sign and digits, nothing else, in int
// range. Errors: `invalid whole number: "x"`, `whole number out of range: "x"`.
Result<int> ParseInt(std::string_view text);

}  // namespace util
