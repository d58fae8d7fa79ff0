#pragma once
// The day script's authoring errors that would otherwise only show in play:
// a pick some gift would fault on, a judge with nowhere to go, an interrupt
// without a duration, an if without its end, a jump to a skit that does not
// exist, a label naming a skit, survivor or item that does not exist.
#include <set>
#include <string>
#include <vector>

#include "game/script/script.h"

namespace lint {

// What the room can hold, from the catalogues and the new-game data.
struct DayWorld {
  std::set<std::string> Faces;         // every face id
  std::set<std::string> RoomFaces;     // faces with a place in the room: they can receive items
  std::set<std::string> Items;         // every item id
  std::set<std::string> SureToQualify;  // survivors whose appeal can never fall below the judge's 50
};

// The catalogues now loaded and "data/initial.json" of the asset tree.
DayWorld CurrentDayWorld();

struct Problem {
  int Line = 0;  // in the file, from 1
  std::string Text;
};

// `lines[i]` is the file line of command i.
std::vector<Problem> CheckDayLogic(const std::vector<game::script::DayScript>& script, const std::vector<int>& lines,
                                   const DayWorld& world);

// The file line of each command of a script file, read as the loader reads it.
util::Result<std::vector<int>> CommandLines(const std::string& path);

}  // namespace lint
