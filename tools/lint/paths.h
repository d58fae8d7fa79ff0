#pragma once
// yorie-lint's walk of every path a player can take through a day or a
// night, with the game's own scripters and day state: whatever the game would
// meet on some path as a fault, a hang or a soft lock is reported with the
// file and line where it happens.
//
// A day is played from a new game's survivors and inventory: every line of
// dialogue and interrupt is moved on from, every survivor a select can take
// is chosen, every item is given to every survivor a pick can reach. It
// reports:
//   - a walk the game would stop with a fault, with the fault's text (a jump
//     cycle with no waiting line, a gift with no label to go to, ...);
//   - a select with nobody left to choose, a pick with nothing to give or
//     nobody to give it to (the day waits for ever);
//   - a judge that finds neither its survivor's label nor "nop";
//   - a day that runs past its last line without a goto;
//   - a survivor who speaks while other characters stand in front of the
//     room without the speaker, and a "fade" interrupt (time passing) with
//     characters still shown;
//   - a place where the walk goes back and from which no path reaches a goto
//     (the day goes round for ever).
// A night is played with every acceptable reply and with silence after
// remarks (a scolded reply only replays the exchange). It reports the faults
// of its walks, a question that no reply can pass, and a place where the
// walk goes back from which no path reaches the night's end.
//
// Each problem is one error, "<file>:<line>: <problem>" for days and
// "<file>: line <N>: <problem>" for nights, as the other checks of each
// write them. A script that does not load is left to the load checks.
#include <string>
#include <vector>

#include "base/errors.h"
#include "game/script/script.h"

namespace pathlint {

// The day script `id` of the language. The language's catalogues must be
// loaded; "data/initial.json" gives the survivors and the inventory.
std::vector<util::Error> Day(const std::string& lang, int id);

// The night script `id` of the language with the misc script.
std::vector<util::Error> Night(const std::string& lang, int id);

// The survivors and items a pick row names that the catalogues lack (the
// gift of such a pair can never happen): "<file>:<line>: <problem>".
std::vector<util::Error> PickNames(const std::string& lang, int id, const std::vector<game::script::DayScript>& s);

}  // namespace pathlint
