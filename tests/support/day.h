#pragma once
// The save data a day starts from in the day tests: day `day` of the scene
// "day" after the prologue, Rin played and the only one known, the four
// survivors and eight items of the new game (all present; the shipped
// catalogues name them).
#include <string>
#include <vector>

#include "game/savedata/savedata.h"

namespace testsupport {

inline game::savedata::Data DayNewGame(const std::string& day = "1") {
  game::savedata::Data d;
  d.Progress = {"day", day};
  d.Chapter = "prologue";
  d.PlayerCharacter = "rin";
  d.KnownCharacters = std::vector<std::string>{"rin"};
  d.Survivors = std::vector<game::savedata::Survivor>{
      {"rin", true, 10, 3}, {"moko", true, 30, 3}, {"chio", true, 28, 3}, {"taki", true, 26, 3}};
  std::vector<game::savedata::Item> items;
  for (const char* id : {"ipod", "napkin", "stamp", "cup", "koma", "tissue", "rubberband", "peanuts"})
    items.push_back({id, true});
  d.Inventory = items;
  return d;
}

}  // namespace testsupport
