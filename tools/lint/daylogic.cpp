/*
 * Builds a DayWorld from the loaded catalogues and the new-game data, maps each day-script command
 * to its file line, and checks a loaded day script against both. CheckDayLogic indexes the script
 * in one pass: the owning skit of each command, the end and else lines of each block id, the label
 * set, and which skits hold a judge. A second pass reports each problem at the file line of its
 * command. CommandLines must skip exactly the rows the loader skips, or every reported line
 * shifts.
 */
#include "daylogic.h"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "lib/csv.h"
#include "game/scripter/core/core.h"
#include "game/state/day/day.h"

namespace script = game::script;

namespace lint {

namespace {

// The skit each line belongs to: the last skit line above it, as the day
// scripter's CurrentSkitID is when the line runs.
std::vector<std::string> skitsOf(const std::vector<script::DayScript>& s) {
  std::vector<std::string> out;
  std::string skit;
  for (const auto& c : s) {
    // Commands above the first skit line get an empty skit id.
    if (const auto* k = std::get_if<script::Skit>(&c)) skit = k->ID;
    out.push_back(skit);
  }
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

DayWorld CurrentDayWorld() {
  DayWorld w;
  for (const auto& [id, face] : game::resource::AllFaces) {
    w.Faces.insert(id);
    // A face with zero width or height stays in Faces but not RoomFaces, so picks need no labels
    // for it.
    if (face.Position.Width() > 0 && face.Position.Height() > 0) w.RoomFaces.insert(id);
  }
  bool anyLoss = false;
  for (const auto& [id, item] : game::resource::AllItems) {
    w.Items.insert(id);
    // A single item with a negative appeal effect leaves SureToQualify empty.
    if (item.Effect.Appeal < 0) anyLoss = true;
  }
  // Appeal only grows by gifts: a survivor who starts at 50 or more stays
  // there unless some item lowers it.
  auto [data, st] = game::savedata::New();
  // If the new-game data fails to load or has no survivors, SureToQualify stays empty, and every
  // judge then needs a "nop" label.
  if (st && !anyLoss && data.Survivors)
    for (const auto& s : *data.Survivors)
      if (s.IsFull()) w.SureToQualify.insert(s.ID);
  return w;
}

util::Result<std::vector<int>> CommandLines(const std::string& path) {
  // A failed open or read returns that error instead of a partial list.
  TRY_ASSIGN(auto r, lib::OpenCSV(path, false));
  std::vector<int> lines;
  while (true) {
    TRY_ASSIGN(auto rec, r.Read());
    if (!rec) break;
    const auto& row = *rec;
    // Rows the loader skips take no command index.
    if (row.empty() || script::TrimSpace(row[0]).empty()) continue;
    // Pushed once per kept row, so lines[k] is the line of the k-th command the loader produces.
    lines.push_back(r.RecordLine());
  }
  return lines;
}

std::vector<Problem> CheckDayLogic(const std::vector<script::DayScript>& s, const std::vector<int>& lines,
                                   const DayWorld& world) {
  std::vector<Problem> out;
  auto add = [&](std::size_t i, std::string text) {
    out.push_back({i < lines.size() ? lines[i] : 0, std::move(text)});
  };
  const auto skitOf = skitsOf(s);

  // The label table as the scripter builds it, and what each skit holds.
  std::set<std::string> skits;
  std::map<std::string, std::vector<std::size_t>> endsByBlock, elsesByBlock;
  std::set<std::tuple<std::string, std::string, std::string>> labels;
  std::set<std::string> skitsWithJudge;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto& c = s[i];
    if (const auto* k = std::get_if<script::Skit>(&c)) skits.insert(k->ID);
    if (const auto* e = std::get_if<script::End>(&c)) endsByBlock[e->ID].push_back(i);
    if (const auto* e = std::get_if<script::Else>(&c)) elsesByBlock[e->ID].push_back(i);
    if (const auto* l = std::get_if<script::Label>(&c)) labels.insert({l->Name, l->Option, l->Suboption});
    if (std::holds_alternative<script::Judge>(c)) skitsWithJudge.insert(skitOf[i]);
  }
  // Select and judge branches are labels with an empty Suboption, hence the default.
  auto hasLabel = [&](const std::string& skit, const std::string& option, const std::string& sub = "") {
    return labels.contains({skit, option, sub});
  };
  // The block's last end line; none when every end line of the ID is above `from`.
  auto endAfter = [&](const std::string& id, std::size_t from) -> std::optional<std::size_t> {
    auto it = endsByBlock.find(id);
    // Only the last end line of the id counts: with ends at 3 and 9, an if at 5 gets 9, and an if
    // at 12 gets none.
    if (it == endsByBlock.end() || it->second.back() < from) return std::nullopt;
    return it->second.back();
  };

  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto& c = s[i];
    const std::string& skit = skitOf[i];
    if (const auto* p = std::get_if<script::Pick>(&c)) {
      (void)p;
      // An (other, other) label catches every gift, so the pick is covered.
      if (hasLabel(skit, "other", "other")) continue;
      for (const auto& face : world.RoomFaces) {
        // A (face, other) label covers every item given to that face.
        if (hasLabel(skit, face, "other")) continue;
        std::vector<std::string> missing;
        // With items a and b and only a (face, a) label, b is reported as missing.
        for (const auto& item : world.Items)
          if (!hasLabel(skit, face, item)) missing.push_back(item);
        if (missing.empty()) continue;
        add(i, fmt::format("pick in skit {} has no label for {} with {} and no (other, other) label: such a gift "
                           "faults with \"no possible label found\"",
                           skit, face, join(missing)));
      }
    } else if (std::holds_alternative<script::Judge>(c)) {
      // A "nop" label gives the judge a branch when nobody qualifies; otherwise the skit needs a
      // label for someone sure to qualify.
      if (hasLabel(skit, "nop")) continue;
      const bool sure = std::any_of(world.SureToQualify.begin(), world.SureToQualify.end(),
                                    [&](const std::string& id) { return hasLabel(skit, id); });
      if (!sure) add(i, fmt::format("judge in skit {} has no \"nop\" label and nobody is sure to qualify", skit));
    } else if (const auto* in = std::get_if<script::Interrupt>(&c)) {
      if (!game::state::IsKnownInterrupt(in->Name))
        add(i, fmt::format("interrupt \"{}\" has no duration", in->Name));
    } else if (const auto* f = std::get_if<script::If>(&c)) {
      // The walk finds a block's else and end lines by ID; above the if they
      // would send it back.
      auto end = endAfter(f->ID, i);
      if (!end) {
        add(i, fmt::format("if {} has no end line after it", f->ID));
        continue;
      }
      // The id's last else line must lie between the if and the block's last end.
      if (auto it = elsesByBlock.find(f->ID); it != elsesByBlock.end())
        if (it->second.back() < i || it->second.back() > *end)
          add(i, fmt::format("if {} has its else line outside the block", f->ID));
    } else if (const auto* j = std::get_if<script::Jump>(&c)) {
      // "back" names no skit, so there is nothing to look up.
      if (j->Destination == "back") continue;
      auto dest = game::scripter::JumpDestination(j->Destination, skit);
      // No destination comes back only for "next" from a skit whose id is not a number, as the
      // message states.
      if (!dest)
        add(i, fmt::format("jump \"next\" from skit {}, which is not a number", skit));
      else if (!skits.contains(*dest))
        add(i, fmt::format("jump to skit {}, which does not exist", *dest));
    } else if (const auto* l = std::get_if<script::Label>(&c)) {
      // A label's Name is the skit id it belongs to.
      if (!skits.contains(l->Name)) {
        add(i, fmt::format("label of skit {}, which does not exist", l->Name));
        continue;
      }
      if (l->Suboption.empty()) {
        // A select's or a judge's branch.
        if (l->Option == "nop") {
          if (!skitsWithJudge.contains(l->Name)) add(i, fmt::format("label \"nop\" of skit {}, which has no judge", l->Name));
        } else if (!world.Faces.contains(l->Option)) {
          add(i, fmt::format("label for survivor {}, which does not exist", l->Option));
        }
      } else {
        // A pick's branch.
        if (l->Option != "other" && !world.Faces.contains(l->Option))
          add(i, fmt::format("label for survivor {}, which does not exist", l->Option));
        if (l->Suboption != "other" && !world.Items.contains(l->Suboption))
          add(i, fmt::format("label for item {}, which does not exist", l->Suboption));
      }
    }
  }
  return out;
}

}  // namespace lint
