#include "platform/input.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sstream>
#include <string>
#include <vector>

using platform::Key;

TEST(Input, ButtonEdgesAndDurations) {
  platform::InputSnapshot s;
  platform::RawInput raw;
  raw.leftDown = true;
  s = platform::NextSnapshot(s, raw);
  EXPECT_TRUE(s.left.pressed);
  EXPECT_FALSE(s.left.released);
  EXPECT_EQ(s.left.duration, 1);
  s = platform::NextSnapshot(s, raw);
  EXPECT_FALSE(s.left.pressed);
  EXPECT_EQ(s.left.duration, 2);
  raw.leftDown = false;
  s = platform::NextSnapshot(s, raw);
  EXPECT_TRUE(s.left.released);
  EXPECT_EQ(s.left.duration, 0);
  s = platform::NextSnapshot(s, raw);
  EXPECT_FALSE(s.left.released);
}

TEST(Input, KeysAndAnyKey) {
  platform::InputSnapshot s;
  platform::RawInput raw;
  raw.keyDown[static_cast<int>(Key::Z)] = true;
  s = platform::NextSnapshot(s, raw);
  EXPECT_TRUE(s.KeyJustPressed(Key::Z));
  EXPECT_TRUE(platform::AnyKeyPressed(s));
  EXPECT_TRUE(platform::AnyKeyHeld(s));
  s = platform::NextSnapshot(s, raw);
  EXPECT_EQ(s.KeyDuration(Key::Z), 2);
  EXPECT_FALSE(platform::AnyKeyPressed(s));  // only the update it went down
  EXPECT_TRUE(platform::AnyKeyHeld(s));
  raw.keyDown[static_cast<int>(Key::Z)] = false;
  raw.keyDown[static_cast<int>(Key::Space)] = true;
  s = platform::NextSnapshot(s, raw);
  EXPECT_FALSE(platform::AnyKeyPressed(s));  // space is not an any-key
  EXPECT_FALSE(platform::AnyKeyHeld(s));
}

namespace {

// One update of the pad: the buttons down and the sticks ("A LB RIGHTX=32767"),
// and where the mouse is ("mouse=X,Y").
platform::RawInput padUpdate(const std::string& presses) {
  platform::RawInput raw;
  std::istringstream in(presses);
  for (std::string token; in >> token;) {
    auto eq = token.find('=');
    if (eq == std::string::npos) {
      auto b = platform::PadButtonNamed(token);
      EXPECT_TRUE(b) << token;
      if (b) raw.pad.down[static_cast<int>(*b)] = true;
    } else if (token.starts_with("mouse=")) {
      auto comma = token.find(',');
      raw.cursorX = std::stoi(token.substr(6, comma - 6));
      raw.cursorY = std::stoi(token.substr(comma + 1));
    } else {
      auto a = platform::PadAxisNamed(token.substr(0, eq));
      EXPECT_TRUE(a) << token;
      if (a) raw.pad.axis[static_cast<int>(*a)] = std::stoi(token.substr(eq + 1));
    }
  }
  return raw;
}

// What the game sees: keys down ("ENTER" on the update they went down,
// "ENTER~" while held), the left button ("L1" down, "L" held, "L^" let go)
// and the pointer ("@X,Y", away from the corner).
std::string seen(const platform::InputSnapshot& s) {
  std::string out;
  auto add = [&](std::string_view t) {
    if (!out.empty()) out += ' ';
    out += t;
  };
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (int d = s.keyDuration[k]) {
      add(platform::KeyName(static_cast<Key>(k)));
      if (d > 1) out += '~';
    }
  if (s.left.pressed)
    add("L1");
  else if (s.left.duration > 0)
    add("L");
  else if (s.left.released)
    add("L^");
  if (s.cursorX != 0 || s.cursorY != 0) add(fmt::format("@{},{}", s.cursorX, s.cursorY));
  return out;
}

}  // namespace

// The gamepad as the game sees it, on a 1920x1080 screen: at full tilt the
// right stick moves the pointer 36 pixels an update.
TEST(Input, GamepadBecomesKeysAndThePointer) {
  struct Step {
    std::string pad, want;
    int times = 1;  // updates in a row with this pad, each seeing `want`
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"A is Enter while the pointer is not in use", {{"A", "ENTER"}, {"A", "ENTER~"}, {"", ""}}},
      {"B and Start are Esc, a shoulder holds S, X is A and Y is H",
       {{"B", "ESC"}, {"START", "ESC~"}, {"", ""}, {"LB", "S"}, {"RB", "S~"}, {"X Y", "H A"}}},
      {"a held d-pad direction repeats as a held key does",
       {{"UP", "UP"}, {"UP", "UP~", 11}, {"UP", "UP"}, {"UP", "UP~", 3}, {"UP", "UP"}, {"", ""}}},
      {"the left stick past half way, along its larger axis, until it is back under a third",
       {{"LEFTY=-20000", "UP"},
        {"LEFTY=-12000", "UP~"},
        {"LEFTY=-9000", ""},
        {"LEFTY=-12000", ""},
        {"LEFTX=20000 LEFTY=15000", "RIGHT"},
        {"LEFTX=-15000 LEFTY=20000", "DOWN"}}},
      {"the right stick moves the pointer from the mouse's place; A clicks there",
       {{"mouse=100,100", "@100,100"},
        {"mouse=100,100 RIGHTX=32767", "@136,100"},
        {"mouse=100,100 RIGHTX=20384", "@145,100"},  // half way past the rest: a quarter of the speed
        {"mouse=100,100", "@145,100"},
        {"mouse=100,100 A", "L1 @145,100"},
        {"mouse=100,100", "L^ @145,100"},
        {"mouse=400,300", "@400,300"}}},  // the mouse moved: the pointer is its again
      {"a resting right stick moves nothing and A stays Enter", {{"RIGHTX=7000 RIGHTY=-8000", ""}, {"A", "ENTER"}}},
      {"the pointer stays on the screen",
       {{"RIGHTX=-32768 RIGHTY=-32768", ""},
        {"mouse=1900,1070", "@1900,1070"},
        {"mouse=1900,1070 RIGHTX=32767 RIGHTY=32767", "@1919,1079", 2}}},
      {"a d-pad move puts the pointer away: A is Enter again",
       {{"RIGHTX=32767", "@36,0"}, {"DOWN", "DOWN @36,0"}, {"", "@36,0"}, {"A", "ENTER @36,0"}}},
      {"a long A with the pointer holds the left button until the next A: a drag",
       {{"RIGHTX=32767", "@36,0"},
        {"A", "L1 @36,0"},
        {"A", "L @36,0", 14},
        {"", "L @36,0"},
        {"RIGHTY=32767", "L @36,36"},
        {"A", "L^ @36,36"},
        {"", "@36,36"},
        {"A", "L1 @36,36"},  // the pointer is still in use: a click
        {"", "L^ @36,36"}}},
      {"a d-pad move lets a held drag go", {{"RIGHTX=32767", "@36,0"}, {"A", "L1 @36,0"}, {"A", "L @36,0", 14},
                                            {"", "L @36,0"}, {"LEFT", "LEFT L^ @36,0"}}},
  };
  for (const auto& c : cases) {
    platform::InputSnapshot s;
    int update = 0;
    for (const auto& step : c.steps)
      for (int i = 0; i < step.times; ++i) {
        s = platform::NextSnapshot(s, padUpdate(step.pad), 1920, 1080);
        ++update;
        EXPECT_EQ(seen(s), step.want) << c.what << ", update " << update;
      }
  }
}

// With no pad in use the snapshot is the devices' input, as before pads.
TEST(Input, WithoutAPadNothingChanges) {
  platform::InputSnapshot s;
  platform::RawInput raw;
  raw.cursorX = 700;
  raw.cursorY = 20;
  raw.keyDown[static_cast<int>(Key::Enter)] = true;
  s = platform::NextSnapshot(s, raw, 1280, 720);
  EXPECT_EQ(seen(s), "ENTER @700,20");
  raw.cursorX = 5000;  // outside the screen: the mouse's place is kept as it is
  s = platform::NextSnapshot(s, raw, 1280, 720);
  EXPECT_EQ(seen(s), "ENTER~ @5000,20");
}
