// libFuzzer target: save slots and the new-game file. The first byte picks
//   0: a whole slot (Data), which must encode to a text that decodes to the
//      same, with its points and scold statuses in their ranges
//   1: a slot summary (what the list shows of a damaged slot)
//   2: a save time: what it writes reads back as the same instant
#include "fuzz.h"
#include "game/savedata/savedata.h"

namespace savedata = game::savedata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto text = fuzz::Text(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      savedata::Data d;
      if (!savedata::Decode(text, d)) return 0;
      std::string once = savedata::Encode(d);
      savedata::Data back;
      fuzz::Check(savedata::Decode(once, back).has_value(), "encoded slot decodes");
      fuzz::Check(savedata::Encode(back) == once, "encoded slot decodes the same");
      // Sums of points (appeal plus a gift) must not overflow.
      auto inRange = [](int v) { return v >= -savedata::kPointsLimit && v <= savedata::kPointsLimit; };
      fuzz::Check(inRange(d.EffectInQueue.Appeal), "a gift's appeal is held to its range");
      for (const auto& s : d.Survivors.value_or(std::vector<savedata::Survivor>{}))
        fuzz::Check(inRange(s.Appeal) && inRange(s.Health), "points are held to their range");
      for (const auto& [reason, status] : d.Scolds) fuzz::Check(status == 0 || status == 1, "a scold status is 0 or 1");
      // What the menu shows of a slot.
      (void)d.SavedAt.Wall();
      for (const auto& key : d.Backlog.value_or(std::vector<savedata::ScriptKey>{})) (void)savedata::Parse(key);
      break;
    }
    case 1: {
      savedata::Slot s;
      if (savedata::DecodeSlot(text, s)) (void)s.SavedAt.Wall();
      break;
    }
    case 2: {
      auto t = savedata::Time::ParseRFC3339(text);
      if (!t) return 0;
      auto again = savedata::Time::ParseRFC3339(t->RFC3339());
      fuzz::Check(again.has_value(), "a written time parses");
      fuzz::Check(again->unixSeconds == t->unixSeconds && again->nanos == t->nanos, "a written time is the same instant");
      // An offset RFC 3339 can hold is kept; another is written as UTC.
      fuzz::Check(again->RFC3339() == t->RFC3339(), "a written time writes the same");
      (void)t->Wall();
      break;
    }
  }
  return 0;
}
