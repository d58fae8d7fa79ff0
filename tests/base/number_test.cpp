/*
 * Checks that ParseInt accepts decimal text with an optional single sign down to -2147483648, and
 * that malformed or out-of-range text fails with an error quoting the exact input.
 */
#include "base/number.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

TEST(ParseInt, Numbers) {
  EXPECT_EQ(*util::ParseInt("42"), 42);
  EXPECT_EQ(*util::ParseInt("-7"), -7);
  EXPECT_EQ(*util::ParseInt("+7"), 7);
  EXPECT_EQ(*util::ParseInt("-2147483648"), -2147483648LL);
  for (const char* bad : {"", "+", "-", "+-1", "1.5", " 1", "1 ", "0x10", "++1"}) {
    auto r = util::ParseInt(bad);
    ASSERT_FALSE(r.has_value()) << bad;
    EXPECT_EQ(r.error().Text(), fmt::format("invalid whole number: \"{}\"", bad));
  }
  // These are one past each end of the accepted range, so they must fail as out of range rather
  // than as invalid.
  for (const char* big : {"2147483648", "-2147483649"})
    EXPECT_EQ(util::ParseInt(big).error().Text(), fmt::format("whole number out of range: \"{}\"", big));
}
