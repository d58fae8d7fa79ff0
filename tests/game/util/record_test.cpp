/*
 * Checks input recording. InputLines turns the change between two RawInput states into text lines
 * tagged with an update number. RawOf rebuilds a RawInput from an InputSnapshot. InputRecorder
 * writes a header and then the lines for each recorded snapshot to a record-*.txt file, and
 * IsRecording reads the RECORD variable. The helpers at and with build the RawInput values the
 * cases use.
 */
#include "game/util/record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/support.h"

using platform::Key;
using platform::RawInput;

namespace {
// Only the cursor is set; every other field keeps its default.
RawInput at(int x, int y) {
  RawInput r;
  r.cursorX = x;
  r.cursorY = y;
  return r;
}
// Works on a copy and returns it, so each case can start from a shared base without changing it.
RawInput with(RawInput r, auto&& change) {
  change(r);
  return r;
}
}  // namespace

// One update's lines: only what changed, in the runner's verbs.
TEST(Record, InputLinesSayWhatChanged) {
  // Every line starts with the update number passed in, which is 7 here.
  const RawInput still = at(10, 20);
  struct Case {
    const char* what;
    RawInput prev, now;
    std::string want;
  };
  // Only changes are written, so a held button repeats nothing. A wheel value that stays nonzero
  // is written again every update. A cursor far outside is held to plus or minus 100000.
  const std::vector<Case> cases = {
      {"nothing", still, still, ""},
      {"a move", still, at(11, 20), "7 move 11 20\n"},
      {"a press and a key", still, with(still, [](RawInput& r) {
         r.leftDown = true;
         r.keyDown[static_cast<int>(Key::Enter)] = true;
       }),
       "7 press left\n7 keydown ENTER\n"},
      {"releases", with(still, [](RawInput& r) {
         r.rightDown = true;
         r.keyDown[static_cast<int>(Key::F8)] = true;
       }),
       still, "7 release right\n7 keyup F8\n"},
      {"a held button says nothing more", with(still, [](RawInput& r) { r.leftDown = true; }),
       with(still, [](RawInput& r) { r.leftDown = true; }), ""},
      {"a wheel step each update it turns", with(still, [](RawInput& r) { r.wheelY = -1; }),
       with(still, [](RawInput& r) { r.wheelY = -1; }), "7 wheel -1\n"},
      {"a fraction of a step", still, with(still, [](RawInput& r) { r.wheelY = 0.25; }), "7 wheel 0.25\n"},
      {"a pointer far outside is held to the runner's bounds", still, at(-200000, 300000),
       "7 move -100000 100000\n"},
      {"the pad's buttons and sticks", with(still, [](RawInput& r) { r.pad.down[int(platform::PadButton::B)] = true; }),
       with(still, [](RawInput& r) {
         r.pad.down[int(platform::PadButton::LeftShoulder)] = true;
         r.pad.axis[int(platform::PadAxis::RightX)] = -32768;
       }),
       "7 pad release B\n7 pad press LB\n7 pad axis RIGHTX -32768\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::InputLines(7, c.prev, c.now), c.want) << c.what;
}

// The raw input is taken back from the snapshots the game saw: a press and
// release within one update reads as down, then up, as the runner replays it.
TEST(Record, RawOfGivesBackWhatMadeTheSnapshot) {
  // Each raw state is fed through NextSnapshot in turn, and RawOf must give back every field. For
  // the pad, that means the pad state as set, not the keys and pointer it drives.
  std::vector<RawInput> raws = {at(1, 2), with(at(1, 2), [](RawInput& r) { r.leftDown = true; }),
                                with(at(3, 4), [](RawInput& r) {
                                  r.leftDown = true;
                                  r.keyDown[static_cast<int>(Key::S)] = true;
                                  r.wheelY = 2;
                                }),
                                // The pad as the pad said it, not the keys and pointer it made.
                                with(at(3, 4), [](RawInput& r) {
                                  r.pad.down[int(platform::PadButton::A)] = true;
                                  r.pad.axis[int(platform::PadAxis::RightY)] = 30000;
                                }),
                                at(3, 4)};
  platform::InputSnapshot s;
  for (const auto& raw : raws) {
    // Each snapshot builds on the one before, as the game's own snapshots do.
    s = platform::NextSnapshot(s, raw);
    RawInput back = util::RawOf(s);
    EXPECT_EQ(back.cursorX, raw.cursorX);
    EXPECT_EQ(back.cursorY, raw.cursorY);
    EXPECT_EQ(back.leftDown, raw.leftDown);
    EXPECT_EQ(back.rightDown, raw.rightDown);
    EXPECT_EQ(back.keyDown, raw.keyDown);
    EXPECT_EQ(back.wheelY, raw.wheelY);
    EXPECT_EQ(back.pad, raw.pad);
  }
}

TEST(Record, RecordingStartsWithItsHeadAndKeepsEveryUpdate) {
  testsupport::ScratchDir dir;
  // The file writes these fields in the order version, seed, monitor, debug, then settings.
  util::RecordHead head{42, "{\n  \"Lang\": \"ja\"\n}", 2560, "abc123", "noprint"};
  std::string path;
  {
    auto r = util::InputRecorder::Start(head);
    ASSERT_TRUE(r) << r.error().Text();
    path = r->Path();
    platform::InputSnapshot s;
    s = platform::NextSnapshot(s, at(5, 6));
    r->Record(s);
    // A snapshot equal to the last one writes no lines, so update 2 leaves no trace.
    r->Record(s);  // nothing new on update 2
    s = platform::NextSnapshot(s, with(at(5, 6), [](RawInput& x) { x.leftDown = true; }));
    r->Record(s);
    // Flushed as it goes: the file is whole before the recorder closes.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Header lines carry update 0, and the settings JSON loses its newlines so it fits on one
    // line. The move is at update 1 and the press at update 3, because the silent update 2 still
    // counts.
    EXPECT_EQ(text.str(),
              "# recorded play; yorie-replay --input plays it back\n0 version abc123\n0 seed 42\n0 monitor 2560\n"
              "0 debug noprint\n0 settings {  \"Lang\": \"ja\"}\n1 move 5 6\n3 press left\n");
  }
  EXPECT_TRUE(path.starts_with("record-") && path.ends_with(".txt")) << path;
  // A second recording in the same second never writes over the first.
  auto again = util::InputRecorder::Start(head);
  ASSERT_TRUE(again);
  EXPECT_NE(again->Path(), path);
}

TEST(Record, OnlyWithRecordSetToOne) {
  // Only the exact string "1" turns recording on; "0", "yes" and an unset variable all leave it
  // off.
  for (auto [value, on] : {std::pair<const char*, bool>{"1", true}, {"0", false}, {"yes", false}, {nullptr, false}}) {
    testsupport::ScopedEnv env("RECORD", value);
    EXPECT_EQ(util::IsRecording(), on) << (value ? value : "unset");
  }
}
