// The day screen's header: counters stepping towards the state's values,
// alarm colours, survivor blocks, faces lighting up and their load errors,
// the texts and buttons, and the header hidden by a shift.
#include "game/drawer/day/header.h"

#include <gtest/gtest.h>

#include "day_hud_fixture.h"

namespace dayhud {
namespace {

using game::drawer::day::Header;
using game::drawer::day::NewFace;
using game::drawer::day::NewHeader;

const Color kGrey = Color::RGBA8(200, 200, 200, 0);
const Color kBright = Color::RGBA8(255, 255, 255, 0);
const Color kAlarm = Color::RGBA8(255, 20, 30, 0);

class HeaderTest : public DayHudTest {
 protected:
  // Day 1 with Rin and Moko known, Moko at appeal `mokoAppeal`.
  Day knownPair(int mokoAppeal = 30) {
    // Survivor index 1 is the one the comments and assertions call Moko, so this sets Moko's
    // starting appeal; only the names in KnownCharacters get a header block.
    auto data = newData();
    (*data.Survivors)[1].Appeal = mokoAppeal;
    data.KnownCharacters = std::vector<std::string>{"rin", "moko"};
    auto d = load("rin,Hello.\n", data);
    startDay(d);
    return d;
  }
  // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions cannot be used in a
  // function that returns a value; the streamed error text shows why NewHeader failed.
  Header header() {
    auto h = NewHeader();
    EXPECT_TRUE(h) << (h ? "" : h.error().Text());
    return std::move(*h);
  }
  // Each call draws onto a new RecordingScreen, so images recorded by an earlier draw never leak
  // into the counts of a later one.
  static RecordingScreen draw(const Header& h, const Day& d, const Res& r = k1920) {
    RecordingScreen screen(r.w, r.h);
    h.Draw(screen, d);
    return screen;
  }
  // Glyphs of `color` whose left edge lies within [x, x + width) on the line centred at y.
  static int glyphsNear(const RecordingScreen& s, Color color, double x, double y, double width = 60) {
    int n = 0;
    for (const auto& c : s.images) {
      if (!(c.opts.color == color)) continue;
      // The vertical centre is the top edge plus half the scaled source height, so glyphs of
      // different heights on one line match the same y within the 8-pixel tolerance.
      const double cy = c.opts.geo.ty + c.src.h * c.opts.geo.sy / 2;
      // The 0.01 slack on the left bound absorbs floating-point error when x comes from a scaled
      // position such as 840 * s.
      if (c.opts.geo.tx >= x - 0.01 && c.opts.geo.tx < x + width && std::abs(cy - y) < 8) ++n;
    }
    return n;
  }
};

TEST_F(HeaderTest, AppealClimbsOneUnitEveryFourthUpdateAndTurnsToAlarmAtFifty) {
  auto d = knownPair(40);
  auto h = header();
  ASSERT_TRUE(h.Update(d, 1, thisUpdate()));
  ASSERT_NE(h.Displayed("moko"), nullptr);
  EXPECT_EQ(h.Displayed("moko")->Appeal, 40);  // the first update copies
  d.Cast.Survivors[1].Appeal = 65;                 // an item's effect
  // Moko's block is the second of two: 972 + 176 at 1920x1080, the appeal line at 36.
  const double x = 972 + 176, y = 36;
  for (int tick = 2; tick <= 110; ++tick) {
    ASSERT_TRUE(h.Update(d, tick, thisUpdate()));
    // One step per four updates after the first: tick 5 gives 41, tick 41 gives 50, and tick 101
    // reaches the target 65, after which the minimum holds it there until tick 110.
    const int want = std::min(65, 40 + (tick - 1) / 4);
    ASSERT_EQ(h.Displayed("moko")->Appeal, want) << tick;
    // Drawing only at 49 and 50 isolates the colour switch; both values have two digits, so
    // exactly two glyphs change colour.
    if (want == 49 || want == 50) {
      auto screen = draw(h, d);
      EXPECT_EQ(glyphsNear(screen, kAlarm, x, y), want == 50 ? 2 : 0) << want;
      EXPECT_EQ(glyphsNear(screen, kGrey, x, y), want == 49 ? 2 : 0) << want;
    }
  }
  // Rin's appeal was never changed, so the update leaves her displayed value alone.
  EXPECT_EQ(h.Displayed("rin")->Appeal, 10);
}

TEST_F(HeaderTest, EachDifferingSurvivorAddsAPassOnTheSameUpdate) {
  auto d = knownPair(40);
  auto h = header();
  ASSERT_TRUE(h.Update(d, 1, thisUpdate()));
  d.Cast.Survivors[0].Appeal = 20;
  d.Cast.Survivors[1].Health = -3;
  // Ticks 2 to 4 are not steps of four, so nothing moves yet even though both survivors now
  // differ.
  for (int tick = 2; tick <= 4; ++tick) ASSERT_TRUE(h.Update(d, tick, thisUpdate()));
  EXPECT_EQ(h.Displayed("rin")->Appeal, 10);
  ASSERT_TRUE(h.Update(d, 5, thisUpdate()));
  EXPECT_EQ(h.Displayed("rin")->Appeal, 12);  // two survivors differ: two passes
  EXPECT_EQ(h.Displayed("moko")->Health, 1);
  // The next step comes at tick 9, and both survivors still differ, so Moko's health takes two
  // more passes, going from 1 to -1.
  for (int tick = 6; tick <= 9; ++tick) ASSERT_TRUE(h.Update(d, tick, thisUpdate()));
  EXPECT_EQ(h.Displayed("moko")->Health, -1);
  // Health below 0 is drawn in the alarm colour ("-1" at Moko's health line, y 84).
  auto screen = draw(h, d);
  EXPECT_EQ(glyphsNear(screen, kAlarm, 972 + 176, 84), 2);
  // Rin's block starts at 732 and Moko's at 972; the counters sit 176 pixels into each block.
  EXPECT_EQ(glyphsNear(screen, kGrey, 732 + 176, 84), 1);  // Rin's 3
}

TEST_F(HeaderTest, BlocksOfKnownPresentSurvivorsAreCentred) {
  struct Case {
    Res res;
    std::vector<std::string> known;
    std::vector<double> faceX;
    double faceY;
  };
  // Blocks are centred as a group: one block at 852, two at 732 and 972, which is 240 apart. At
  // 1280x720 everything scales by 2/3, giving 488, 648 and a face top of 8 instead of 12.
  for (const Case& c : {Case{k1920, {"rin"}, {852}, 12}, Case{k1920, {"rin", "moko"}, {732, 972}, 12},
                        Case{k1280, {"rin", "moko"}, {488, 648}, 8}}) {
    resolution(c.res);
    auto data = newData();
    data.KnownCharacters = c.known;
    auto d = load("rin,Hello.\n", data);
    startDay(d);
    auto h = header();
    ASSERT_TRUE(h.Update(d, 1, thisUpdate()));
    auto screen = draw(h, d, c.res);
    for (std::size_t i = 0; i < c.known.size(); ++i) {
      const auto* face = h.FaceOf(c.known[i]);
      ASSERT_NE(face, nullptr) << c.known[i];
      // The face is located by the image it currently shows, so this also checks that the header
      // draws face->current.
      const auto* call = find(screen, face->current);
      ASSERT_NE(call, nullptr) << c.res.name << c.known[i];
      EXPECT_NEAR(call->opts.geo.tx, c.faceX[i], 0.01) << c.res.name << c.known[i];
      EXPECT_NEAR(call->opts.geo.ty, c.faceY, 0.01) << c.res.name;
    }
    EXPECT_EQ(h.FaceOf("chio"), nullptr);  // unknown: no face, no block
  }
}

TEST_F(HeaderTest, FaceLightsUpThenAnimatesThenRests) {
  auto d = knownPair();
  auto h = header();
  ASSERT_TRUE(h.Update(d, 1, thisUpdate()));
  const auto* face = h.FaceOf("moko");
  ASSERT_NE(face, nullptr);
  const auto frame = [&](const util::Animation& a, int i) { return a.Frames()[i].Image.Data().get(); };
  EXPECT_EQ(face->current.Data().get(), frame(face->normal, 0));
  ASSERT_GE(face->blink.FrameCount(), 1);
  auto& timer = d.Cast.BlinkTickMap["moko"];
  timer.Change(game::state::FaceBlink::None);
  // The None reason is set with a nonzero t to show that the timer value alone does not start the
  // blink.
  timer.t = 5;
  ASSERT_TRUE(h.Update(d, 2, thisUpdate()));
  EXPECT_EQ(face->current.Data().get(), frame(face->normal, 0));  // no reason: nothing happens
  timer.Change(game::state::FaceBlink::Effect);
  int tick = 3;
  for (int t = 1; t <= 70; ++t) {
    // The timer is written directly on every update, so each assertion depends only on t and not
    // on any stepping of the day.
    timer.t = t;
    ASSERT_TRUE(h.Update(d, tick++, thisUpdate()));
    const auto* shown = face->current.Data().get();
    if (t == 1) {
      EXPECT_EQ(shown, frame(face->blink, 0));
    } else if (t == 16 || t == 17) {
      // Faces with fewer than three blink frames are clamped to their last frame.
      EXPECT_EQ(face->blink.CurrentID(), std::min(2, face->blink.FrameCount() - 1)) << t;
      EXPECT_EQ(shown, frame(face->blink, face->blink.CurrentID())) << t;
    } else if (t == 30) {
      EXPECT_EQ(shown, frame(face->normal, 1));
    }
    // From t 67 on, the face is back to the first normal frame and the blink animation has rewound
    // to frame 0.
    if (t >= 67) {
      EXPECT_EQ(face->current.Data().get(), frame(face->normal, 0)) << t;
      EXPECT_EQ(face->blink.CurrentID(), 0);
    }
  }
}

TEST_F(HeaderTest, ShiftHidesTheHeaderForGoodWhileCountersStillStep) {
  auto d = knownPair(40);
  auto h = header();
  ASSERT_TRUE(h.Update(d, 1, thisUpdate()));
  EXPECT_FALSE(draw(h, d).images.empty());
  d.Stage.InterruptTick.Change("shift");
  // A single update with the shift interrupt is enough to hide the header.
  ASSERT_TRUE(h.Update(d, 2, thisUpdate()));
  EXPECT_TRUE(h.IsHidden());
  d.Stage.InterruptTick.Change("");
  d.Cast.Survivors[1].Appeal = 45;
  // Steps land on ticks 5 and 9, so Moko goes from 40 to 42 while the header stays hidden.
  for (int tick = 3; tick <= 9; ++tick) ASSERT_TRUE(h.Update(d, tick, thisUpdate()));
  EXPECT_TRUE(h.IsHidden());
  EXPECT_EQ(h.Displayed("moko")->Appeal, 42);
  auto screen = draw(h, d);
  EXPECT_TRUE(screen.images.empty());
  EXPECT_TRUE(screen.fills.empty());
}

TEST_F(HeaderTest, ChapterDateAndButtons) {
  for (const Res& r : {k1920, k1280}) {
    resolution(r);
    auto d = knownPair();
    auto h = header();
    ASSERT_TRUE(h.Update(d, 1, thisUpdate()));
    EXPECT_EQ(h.DateText(), "2008.10.04");
    const double s = r.w / 960.0;
    // The cursor on "save" (840, 8, 899, 28).
    in = at(static_cast<int>(860 * s), static_cast<int>(18 * s));
    // Take has to run before the draw so the hovered button is drawn bright.
    h.Take(thisUpdate());
    ASSERT_EQ(d.GetHoveredHeaderNav(in), "save");
    auto screen = draw(h, d, r);
    EXPECT_EQ(glyphsNear(screen, kBright, 840 * s, 18 * s), 4) << r.name;           // "Save"
    EXPECT_EQ(glyphsNear(screen, kGrey, 900 * s, 18 * s), 4) << r.name;             // "Load"
    // Unlike the other rows this one uses at-least, since the 60-pixel window may not cover every
    // glyph of the longer word.
    EXPECT_GE(glyphsNear(screen, kGrey, 840 * s, 42 * s), 4) << r.name;             // "Settings"
    EXPECT_EQ(glyphsNear(screen, Color::White(), 22 * s, 18 * s, 200), 8) << r.name;  // "Prologue"
    EXPECT_EQ(glyphsNear(screen, Color::White(), 22 * s, 42 * s, 200), 10) << r.name;  // "2008.10.04"
  }
}

TEST_F(HeaderTest, FaceLoadErrors) {
  auto missing = NewFace("nobody", "en");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Text(), "directory or file not found: images/faces/nobody/*.png");

  tree->Frames("images/faces/two", "two", 2, 9, 4, 4);
  for (const char* id : {"badnormal", "badblink"}) tree->Frames(std::string("images/faces/") + id, id, 3, 9, 4, 4);
  // Overwriting one frame with text that is not an image makes decoding fail for that folder only.
  tree->Text("images/faces/badnormal/badnormal_0001.png", "not a picture");
  tree->Text("images/faces/badblink/badblink_0002.png", "not a picture");
  struct Case {
    const char* id;
    std::string prefix;
  };
  for (const Case& c : {Case{"two", "face images/faces/two has 2 frames, at least 3 are needed"},
                        Case{"badnormal", "failed to load face(normal): "},
                        Case{"badblink", "failed to load face(blink): "}}) {
    auto f = NewFace(c.id, "en");
    ASSERT_FALSE(f) << c.id;
    EXPECT_TRUE(f.error().Text().starts_with(c.prefix)) << f.error().Text();
  }
  auto ok = NewFace("badblink", "en");  // not cached: a broken folder stays broken
  EXPECT_FALSE(ok);

  // A known survivor without faces fails the header's update.
  auto d = knownPair();
  auto h = header();
  // The faces are removed only around the update, and the link and extra folders are restored
  // before any assertion. A failing ASSERT returns early, so checking first would leave the shared
  // tree changed for later tests.
  tree->Remove("images/faces/rin");
  auto st = h.Update(d, 1, thisUpdate());
  tree->Link(std::filesystem::path(YORIE_SOURCE_DIR) / "assets/demo/images/faces/rin", "images/faces/rin");
  for (const char* id : {"two", "badnormal", "badblink"}) tree->Remove(std::string("images/faces/") + id);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "directory or file not found: images/faces/rin/*.png");
}

}  // namespace
}  // namespace dayhud
