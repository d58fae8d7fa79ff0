#pragma once
// yorie-lint's check of the night replies' labels: each must fit the blob it
// is drawn on, which holds game::layout::night::kReplyColumns display
// columns. Each label too wide is one error "<file>: line <N>: <problem>".
#include <string>
#include <vector>

#include "base/errors.h"

namespace replylint {

// The language's candidates.csv, read on its own (the catalogue loading
// reports what keeps it from loading).
std::vector<util::Error> CheckLabels(const std::string& lang);

}  // namespace replylint
