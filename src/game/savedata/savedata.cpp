#include "game/savedata/savedata.h"

namespace game::savedata {

ScriptKey NewScriptKey(const std::string& page, int index) { return page + "-" + std::to_string(index); }

ParsedKey Parse(const ScriptKey& key) {
  auto dash = key.find('-');
  if (dash == std::string::npos) return {key, 0, false};
  ParsedKey p{key.substr(0, dash), 0, true};
  auto next = key.find('-', dash + 1);
  std::string num = key.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
  try {
    std::size_t used = 0;
    int v = std::stoi(num, &used);
    if (used == num.size()) p.index = v;
  } catch (...) {
  }
  return p;
}

void Scolds::Add(const std::string& reason) {
  auto it = find(reason);
  if (it == end())
    (*this)[reason] = 0;
  else if (it->second != 1)
    it->second += 1;
}

// Placeholders until the save format lands.
util::Status Data::Load(int) { return util::Fail("save data loading is not available yet"); }
util::Status Data::Save(int) const { return util::Fail("save data saving is not available yet"); }
std::pair<Data, util::Status> New() {
  Data d;
  d.Inventory = std::vector<Item>{{"placeholder", true}};
  return {d, {}};
}
util::Result<std::map<int, Slot>> LoadSlotInfos() { return std::map<int, Slot>{}; }

}  // namespace game::savedata
