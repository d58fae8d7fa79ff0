#include "platform/input.h"

#include <gtest/gtest.h>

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
