#pragma once
// Dates of the proleptic Gregorian calendar as whole days since 1970-01-01,
// for the save time's own RFC 3339 reading and writing (the C library's
// time functions stop at the year 1900 or 1970 on some systems).

namespace util {

struct CivilDate {
  long long year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool operator==(const CivilDate&) const = default;
};

long long DaysFromCivil(long long year, int month, int day);
CivilDate CivilFromDays(long long days);

// a / b rounded down (towards minus infinity), b != 0.
long long FloorDiv(long long a, long long b);

// 28 to 31; month 1..12.
int DaysInMonth(long long year, int month);

}  // namespace util
