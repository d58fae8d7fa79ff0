#include "base/calendar.h"

#include <gtest/gtest.h>

namespace {

using util::CivilDate;

// Days since 1970-01-01 both ways, across leap rules and the epoch.
TEST(CalendarTest, DaysAndDatesAgree) {
  const struct {
    CivilDate date;
    long long days;
  } cases[] = {
      {{1970, 1, 1}, 0},
      {{1969, 12, 31}, -1},
      {{2000, 2, 29}, 11016},   // a leap day of a year divisible by 400
      {{2000, 3, 1}, 11017},
      {{2008, 10, 4}, 14156},
      {{1900, 3, 1}, -25508},   // 1900 had no 29 February
      {{1, 1, 1}, -719162},     // the zero time of a slot without a save time
      {{9999, 12, 31}, 2932896},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(util::DaysFromCivil(c.date.year, c.date.month, c.date.day), c.days);
    EXPECT_EQ(util::CivilFromDays(c.days), c.date);
  }
}

TEST(CalendarTest, FloorDivRoundsDown) {
  EXPECT_EQ(util::FloorDiv(7, 2), 3);
  EXPECT_EQ(util::FloorDiv(-7, 2), -4);
  EXPECT_EQ(util::FloorDiv(-86400, 86400), -1);
  EXPECT_EQ(util::FloorDiv(-86401, 86400), -2);
}

TEST(CalendarTest, DaysInMonth) {
  EXPECT_EQ(util::DaysInMonth(2023, 2), 28);
  EXPECT_EQ(util::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(util::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(util::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(util::DaysInMonth(2024, 4), 30);
  EXPECT_EQ(util::DaysInMonth(2024, 12), 31);
}

}  // namespace
