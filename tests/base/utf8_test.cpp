#include "base/utf8.h"

#include <string>

#include <gtest/gtest.h>

TEST(UTF8Test, MalformedUTF8DecodesAsReplacement) {
  std::string s = "a\xff\xe3\x81";
  std::size_t i = 0;
  EXPECT_EQ(util::DecodeUTF8(s, i), U'a');
  EXPECT_EQ(util::DecodeUTF8(s, i), 0xFFFDu);
  EXPECT_EQ(util::DecodeUTF8(s, i), 0xFFFDu);
  EXPECT_EQ(i, s.size());
  // F8..FF never start a character, even with continuation bytes after them.
  std::string high = "\xf8\x80\x80";
  i = 0;
  EXPECT_EQ(util::DecodeUTF8(high, i), 0xFFFDu);
  EXPECT_EQ(i, 1u);
}

