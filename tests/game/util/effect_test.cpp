/*
 * Tests the slide effect, which moves a draw offset along a path of nodes, one step per Update,
 * and the rectangle overlap test IsRectCollided.
 */
#include "game/util/effect.h"

#include <gtest/gtest.h>


namespace {

TEST(SlideEffectTest, Path) {
  auto e = util::NewSlideEffect({{0, -180, 120}, {0, 0, 10}, {0, 0, 90}, {0, -90, 30}});
  struct Case {
    int count, y;
    bool over;
  };
  // Each node is a position and the updates spent moving to the next. From -180 to 0 takes 120 (60
  // gives -90, 119 gives -2). 0 holds for 10, and -90 is reached 90 later (175 gives -45). The
  // last node's 30 is a hold, so Over starts at 250.
  const Case cases[] = {{0, -180, false},  {60, -90, false},  {119, -2, false}, {120, 0, false},
                        {125, 0, false},   {130, 0, false},   {175, -45, false}, {219, -89, false},
                        {220, -90, false}, {249, -90, false}, {250, -90, true},  {400, -90, true}};
  for (const auto& c : cases) {
    e.Init();
    for (int i = 0; i < c.count; ++i) e.Update();
    EXPECT_EQ(e.currentPosition(), std::make_pair(0, c.y)) << "count " << c.count;
    EXPECT_EQ(e.Over(), c.over) << "count " << c.count;
  }
}

TEST(SlideEffectTest, ApplyAddsUnscaledOffset) {
  auto e = util::NewSlideEffect({{-30, 0, 3}, {0, 9, 0}});
  e.Update();
  platform::DrawOptions opts;
  opts.geo.Scale(2, 2).Translate(100, 50);
  // After one of three updates the offset is (-20, 3). Apply adds it to the translation after the
  // scale, so it is not doubled and the scale stays 2.
  e.Apply(opts);
  EXPECT_EQ(opts.geo.tx, 100 - 20);
  EXPECT_EQ(opts.geo.ty, 50 + 3);
  EXPECT_EQ(opts.geo.sx, 2);
}

TEST(SlideEffectTest, NoNodesIsAFault) { EXPECT_THROW(util::NewSlideEffect({}), util::Fault); }

TEST(IsRectCollidedTest, Cases) {
  using R = util::Rectangle;  // Top, Bottom, Left, Right
  struct Case {
    const char* name;
    R a, b;
    bool want;
  };
  // Rectangles that only touch, even a point on an edge, don't collide. A one-unit overlap does,
  // and each case is checked both ways round.
  const Case cases[] = {
      {"shared vertical edge", {0, 10, 0, 10}, {0, 10, 10, 20}, false},
      {"shared horizontal edge", {0, 10, 0, 10}, {10, 20, 0, 10}, false},
      {"shared corner", {0, 10, 0, 10}, {10, 20, 10, 20}, false},
      {"one unit overlap", {0, 10, 0, 10}, {0, 10, 9, 19}, true},
      {"inside", {0, 100, 0, 100}, {40, 41, 40, 41}, true},
      {"apart", {0, 10, 0, 10}, {0, 10, 30, 40}, false},
      {"odd sizes", {0, 3, 0, 3}, {2, 5, 2, 5}, true},
      {"point on edge", {0, 10, 0, 10}, {5, 5, 10, 10}, false},
      {"point inside", {0, 10, 0, 10}, {5, 5, 9, 9}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::IsRectCollided(c.a, c.b), c.want) << c.name;
    EXPECT_EQ(util::IsRectCollided(c.b, c.a), c.want) << c.name << " (swapped)";
  }
}

}  // namespace
