/*
 * Tests TickCounter, a count t with the last step d and a length n, and the ways it is cut into
 * local counters. Span and Sub shift t, From and Once test when a moment is reached, and Repeat
 * and Every handle periods. The crossing tests step t by more than one to show that moments jumped
 * over still fire. TickState adds a name whose Change restarts the count.
 */
#include "game/util/tick.h"

#include <gtest/gtest.h>

#include <vector>

using util::TickCounter;

TEST(TickCounter, AdvanceResetRate) {
  // Advance adds to t and records the step in d. Rate is t / n, so 3 / 4 gives 0.75, and Reset
  // keeps n.
  TickCounter c{0, 0, 4};
  c.Advance(3);
  EXPECT_EQ(c.t, 3);
  EXPECT_EQ(c.d, 3);
  EXPECT_DOUBLE_EQ(c.Rate(), 0.75);
  c.Reset();
  EXPECT_EQ(c.t, 0);
  EXPECT_EQ(c.d, 0);
  EXPECT_EQ(c.n, 4);
}

// Span hands f a counter local to [start, start + len) and returns the rest shifted past it. For
// example, at t = 14 the first span returns t = 4, so the 5-long span runs with local count 4.
TEST(TickCounter, SpansChain) {
  // Three spans of lengths 10, 5, 20 laid one after the other.
  struct Case {
    int t;
    int span;  // which span runs (-1: none)
    int s;
  };
  for (Case tc : std::vector<Case>{{0, 0, 0}, {9, 0, 9}, {10, 1, 0}, {14, 1, 4}, {15, 2, 0}, {34, 2, 19}, {35, -1, 0}}) {
    TickCounter c{tc.t, 1, 0};
    int ran = -1, s = -1, n = -1;
    auto rest = c.Span(0, 10, [&](TickCounter x) { ran = 0, s = x.t, n = x.n; });
    rest = rest.Span(0, 5, [&](TickCounter x) { ran = 1, s = x.t, n = x.n; });
    rest.Span(0, 20, [&](TickCounter x) { ran = 2, s = x.t, n = x.n; });
    EXPECT_EQ(ran, tc.span) << "t=" << tc.t;
    if (tc.span >= 0) {
      EXPECT_EQ(s, tc.s) << "t=" << tc.t;
      const std::vector<int> lens = {10, 5, 20};
      EXPECT_EQ(n, lens[tc.span]);
    }
  }
}

// Inside the span, t = 12 − 10 = 2 and d is kept. The rest is 12 − 15 = −3 with n cleared.
TEST(TickCounter, SpanKeepsAdvanceAndReturnsRemainder) {
  TickCounter c{12, 2, 7};
  TickCounter got;
  auto rest = c.Span(10, 5, [&](TickCounter x) { got = x; });
  EXPECT_EQ(got.t, 2);
  EXPECT_EQ(got.d, 2);
  EXPECT_EQ(got.n, 5);
  EXPECT_EQ(rest.t, -3);
  EXPECT_EQ(rest.d, 2);
  EXPECT_EQ(rest.n, 0);
}

// From runs f only once t has reached the start, passing t − start. Sub shifts t and keeps d and
// n.
TEST(TickCounter, FromAndSub) {
  TickCounter c{7, 1, 3};
  int s = -1;
  c.From(8, [&](TickCounter x) { s = x.t; });
  EXPECT_EQ(s, -1);
  c.From(7, [&](TickCounter x) { s = x.t; });
  EXPECT_EQ(s, 0);
  auto sub = c.Sub(5);
  EXPECT_EQ(sub.t, 2);
  EXPECT_EQ(sub.d, 1);
  EXPECT_EQ(sub.n, 3);
}

// Once fires when at falls in (t − d, t], or when t equals at for d = 0. So {6, 3, 3} misses, and
// {1, 1, 0} misses 0.
TEST(TickCounter, OnceFiresOnTheUpdateThatReachesIt) {
  struct Case {
    int t, d, at;
    bool fires;
  };
  for (Case tc : std::vector<Case>{
           {5, 1, 5, true}, {6, 1, 5, false}, {4, 1, 5, false},  // step 1
           {5, 0, 5, true}, {6, 0, 5, false},                    // d = 0: exactly t = at
           {6, 3, 5, true}, {6, 3, 4, true}, {6, 3, 3, false},   // step 3 covers (3, 6]
           {6, 3, 7, false}, {0, 0, 0, true}, {1, 1, 0, false},
       }) {
    TickCounter c{tc.t, tc.d, 0};
    bool fired = false;
    c.Once(tc.at, [&] { fired = true; });
    EXPECT_EQ(fired, tc.fires) << "t=" << tc.t << " d=" << tc.d << " at=" << tc.at;
  }
}

// At t = 23 with start 3 and period 8, the period index is (23 − 3) / 8 = 2 and the local t is 20
// − 16 = 4. Before the start, Repeat does not call at all.
TEST(TickCounter, Repeat) {
  TickCounter c{23, 1, 0};
  int k = -1;
  TickCounter got;
  c.Repeat(3, 8, [&](int i, TickCounter x) { k = i, got = x; });
  EXPECT_EQ(k, 2);
  EXPECT_EQ(got.t, 4);
  EXPECT_EQ(got.n, 8);
  k = -1;
  TickCounter{2, 1, 0}.Repeat(3, 8, [&](int i, TickCounter) { k = i; });
  EXPECT_EQ(k, -1);
}

// Every(start, len) fires k when an update crosses start + k × len.
TEST(TickCounter, EveryFiresOnCrossings) {
  // Run counters with the given step and record at which counts f(k) fired.
  auto run = [](int step, int start, int len, int until) {
    std::vector<std::pair<int, int>> fired;  // (t, k)
    TickCounter c;
    if (step == 0) {
      for (int t = 0; t <= until; ++t) {
        c.t = t;
        c.d = 0;
        c.Every(start, len, [&](int k) { fired.push_back({c.t, k}); });
      }
      return fired;
    }
    while (c.t < until) {
      c.Advance(step);
      c.Every(start, len, [&](int k) { fired.push_back({c.t, k}); });
    }
    return fired;
  };
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(run(1, 2, 3, 9), (V{{2, 0}, {5, 1}, {8, 2}}));
  EXPECT_EQ(run(0, 2, 3, 9), (V{{2, 0}, {5, 1}, {8, 2}}));
  // Step 2 jumps over 5 and 11: it still fires on the update that crosses them.
  EXPECT_EQ(run(2, 2, 3, 12), (V{{2, 0}, {6, 1}, {8, 2}, {12, 3}}));
}

// Change keeps n, so a length set beforehand survives the restart.
TEST(TickState, ChangeRestartsTheCount) {
  util::TickState s;
  s.n = 9;
  s.Advance(4);
  s.Change("up");
  EXPECT_EQ(s.name, "up");
  EXPECT_EQ(s.t, 0);
  EXPECT_EQ(s.d, 0);
  EXPECT_EQ(s.n, 9);
}
