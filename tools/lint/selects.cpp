/*
 * Flags select lines of a day script that no clickable survivor can answer. A first pass gathers,
 * per skit name, the faces named by labels without a suboption. A second pass walks the lines in
 * order, tracking the current skit and the targets of the latest hide line; each hide line
 * replaces them, and a new skit does not clear them. At each select, it reports when every
 * labelled face is hidden or absent from world.RoomFaces.
 */
#include "selects.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

namespace script = game::script;

namespace lint {

std::vector<Problem> CheckSelectsCanBeAnswered(const std::vector<script::DayScript>& s, const std::vector<int>& lines,
                                               const DayWorld& world) {
  // The survivors each skit's select branches to: labels without an item.
  std::map<std::string, std::set<std::string>> labelled;
  for (const auto& c : s)
    if (const auto* l = std::get_if<script::Label>(&c))
      if (l->Suboption.empty() && world.Faces.contains(l->Option)) labelled[l->Name].insert(l->Option);

  std::vector<Problem> out;
  std::string skit;
  std::vector<std::string> hidden;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto& c = s[i];
    if (const auto* k = std::get_if<script::Skit>(&c)) skit = k->ID;
    if (const auto* h = std::get_if<script::Hide>(&c)) hidden = h->Targets;
    if (!std::holds_alternative<script::Select>(c)) continue;
    const auto& faces = labelled[skit];
    if (faces.empty()) continue;  // no branch at all: the content check's matter
    std::string unreachable;
    bool anyClickable = false;
    // The loop stops at the first clickable face and skips the report, so the unreachable list is
    // complete whenever it is reported.
    for (const auto& face : faces) {
      const bool isHidden = std::find(hidden.begin(), hidden.end(), face) != hidden.end();
      if (!isHidden && world.RoomFaces.contains(face)) {
        anyClickable = true;
        break;
      }
      unreachable += fmt::format("{}{} ({})", unreachable.empty() ? "" : ", ", face,
                                 isHidden ? "hidden" : "not in the room");
    }
    if (anyClickable) continue;
    out.push_back({i < lines.size() ? lines[i] : 0,
                   fmt::format("select in skit {} can only be answered by survivors the player cannot click: {}",
                               skit, unreachable)});
  }
  return out;
}

}  // namespace lint
