// libFuzzer target: save slots and the new-game file. The first byte picks
//   0: a whole slot (Data), which must encode to a text that decodes to the same
//   1: a slot summary (the slot list reads only that)
//   2: a save time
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
      fuzz::Check(*again == *t, "a written time parses the same");
      (void)t->Wall();
      break;
    }
  }
  return 0;
}
