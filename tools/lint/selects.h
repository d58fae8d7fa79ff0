#pragma once
// Selects the player cannot answer: the room only lets a survivor's figure
// be clicked while she is drawn there, so a select whose labelled survivors
// are all hidden (or have no place in the room) leaves the player stuck.
#include <vector>

#include "daylogic.h"
#include "game/script/script.h"

namespace lint {

// The hidden survivors at a select are those of the last hide line above it
// in the file, as on the way there without jumps.
std::vector<Problem> CheckSelectsCanBeAnswered(const std::vector<game::script::DayScript>& script,
                                               const std::vector<int>& lines, const DayWorld& world);

}  // namespace lint
