#pragma once
// yorie-lint's night checks. The night scripts and the misc script of a
// language load as the game loads them, except that a reply missing from the
// candidates catalogue does not stop the load: it is reported by line with
// the other authoring errors the loader cannot see:
//   - a scold reason the scripts can give with no scold scene for it;
//   - a scold scene that does not end with a jump to "origin";
//   - a q or allow naming a reply the candidates catalogue lacks;
//   - a label for a reply that no q of its skit offers;
//   - a label no click can reach: its reply is accepted but never shown
//     among the first three a q's line offers ("nop" included: silence at
//     a question is scolded);
//   - a jump to a skit that no skit line opens ("next" and "back" included),
//     and a jump to "origin" outside a scold scene.
// Each problem is one error "<file>: line <N>: <problem>".
#include <string>
#include <vector>

#include "base/errors.h"
#include "game/script/script.h"

namespace nightlint {

struct Result {
  int checked = 0;                                 // script files loaded or tried
  std::vector<util::Error> failures;               // in file order: loads, then checks
  std::vector<game::script::NightScripts> loaded;  // the scripts that loaded
};

// Night numbers `nights` of the language, and the misc script when `hasMisc`
// or any night exists. The language's catalogues must be loaded.
Result Lint(const std::string& lang, const std::vector<int>& nights, bool hasMisc);

}  // namespace nightlint
