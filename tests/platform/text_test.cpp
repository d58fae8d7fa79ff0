#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/headless/headless.h"

namespace platform {
namespace {

Face loadFace() {
  auto f = Face::LoadEmbedded();
  EXPECT_TRUE(f.has_value()) << (f ? "" : f.error().Text());
  return f ? *f : Face();
}

bool lit(std::uint32_t p) { return R(p) > 128; }

TEST(FaceTest, MetricsAndAdvances) {
  Face f = loadFace();
  ASSERT_TRUE(f.Valid());
  EXPECT_EQ(f.Ascent(), 10);
  EXPECT_EQ(f.Descent(), 2);
  struct Case {
    char32_t cp;
    int advance;
  };
  for (auto c : {Case{U'A', 6}, Case{U' ', 6}, Case{U'…', 6}, Case{U'あ', 12}, Case{U'漢', 12}, Case{U'，', 12},
                 Case{U'这', 12}, Case{U'這', 12}})
    EXPECT_EQ(f.Advance(c.cp), c.advance) << std::hex << static_cast<unsigned>(c.cp);
  auto [w, h] = f.Measure("ab\nあいう", 20);
  EXPECT_EQ(w, 36);
  EXPECT_EQ(h, 32);
}

TEST(FaceTest, MissingFontIsAnError) {
  auto f = Face::LoadEmbedded("fonts/none.pcf.gz");
  ASSERT_FALSE(f.has_value());
}

// The ink of one character's glyph, in native pixels from the pen and the
// line's top.
struct Ink {
  int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
  double cx() const { return (x0 + x1) / 2.0; }
  double cy() const { return (y0 + y1) / 2.0; }
};
Ink inkOf(const Face& f, const std::string& ch) {
  std::vector<Glyph> gs;
  f.AppendGlyphs(gs, ch);
  Ink ink;
  if (gs.size() != 1 || !gs[0].image.Valid()) return ink;
  const auto& g = gs[0];
  for (int y = 0; y < g.image.Height(); ++y)
    for (int x = 0; x < g.image.Width(); ++x)
      if (A(g.image.PixelAt(x, y))) {
        int px = x + static_cast<int>(g.x), py = y + static_cast<int>(g.y);
        ink.x0 = std::min(ink.x0, px), ink.x1 = std::max(ink.x1, px);
        ink.y0 = std::min(ink.y0, py), ink.y1 = std::max(ink.y1, py);
      }
  return ink;
}

TEST(FaceTest, TraditionalChineseVariantCentresTheFullWidthMarks) {
  Face base = loadFace();
  auto tw = Face::LoadEmbedded("fonts/b12-zh-tw.pcf");
  ASSERT_TRUE(tw.has_value()) << tw.error().Text();
  const double mid = 5.5;  // centre of the 12 x 12 cell
  for (const char* mark : {"，", "。", "、"}) {
    SCOPED_TRACE(mark);
    // The base face sets them at the lower left, as Japanese does ...
    Ink b = inkOf(base, mark);
    EXPECT_LT(b.cx(), 4);
    EXPECT_GT(b.cy(), 8);
    // ... the variant in the middle, shape unchanged.
    Ink t = inkOf(*tw, mark);
    EXPECT_LE(std::abs(t.cx() - mid), 0.5);
    EXPECT_LE(std::abs(t.cy() - mid), 0.5);
    EXPECT_EQ(t.x1 - t.x0, b.x1 - b.x0);
    EXPECT_EQ(t.y1 - t.y0, b.y1 - b.y0);
  }
  for (const char* mark : {"；", "：", "！", "？"}) {
    Ink t = inkOf(*tw, mark);
    EXPECT_LE(std::abs(t.cx() - mid), 1) << mark;
    EXPECT_LE(std::abs(t.cy() - mid), 1) << mark;
  }
  // Every other glyph is the Japanese and Simplified Chinese variant's, pixel for pixel.
  auto cjk = Face::LoadEmbedded("fonts/b12-cjk.pcf");
  ASSERT_TRUE(cjk.has_value()) << cjk.error().Text();
  for (const char* ch : {"A", "g", "1", "…", "―", "あ", "漢", "這", "这", "拖", "「", "．", "・", "；", "：", "！", "？"}) {
    SCOPED_TRACE(ch);
    std::vector<Glyph> a, b;
    cjk->AppendGlyphs(a, ch);
    tw->AppendGlyphs(b, ch);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(tw->Measure(ch), cjk->Measure(ch));
    ASSERT_EQ(a[0].image.Width(), b[0].image.Width());
    ASSERT_EQ(a[0].image.Height(), b[0].image.Height());
    EXPECT_EQ(a[0].x, b[0].x);
    EXPECT_EQ(a[0].y, b[0].y);
    for (int y = 0; y < a[0].image.Height(); ++y)
      for (int x = 0; x < a[0].image.Width(); ++x) ASSERT_EQ(a[0].image.PixelAt(x, y), b[0].image.PixelAt(x, y));
  }
  EXPECT_EQ(tw->Ascent(), base.Ascent());
  EXPECT_EQ(tw->Descent(), base.Descent());
}

// Japanese and Chinese set "…" and dashes in a full cell, centred on the
// cell's height: "……" is six evenly spaced dots, "――" one unbroken line.
TEST(FaceTest, EastAsianVariantsDrawPausesFullWidth) {
  Face base = loadFace();
  EXPECT_EQ(base.Advance(U'…'), 6);  // English keeps the half-width marks
  EXPECT_EQ(base.Advance(U'―'), 6);
  for (const char* path : {"fonts/b12-cjk.pcf", "fonts/b12-zh-tw.pcf"}) {
    SCOPED_TRACE(path);
    auto f = Face::LoadEmbedded(path);
    ASSERT_TRUE(f.has_value()) << f.error().Text();
    for (const char* mark : {"…", "―", "—", "─"}) {
      SCOPED_TRACE(mark);
      EXPECT_EQ(f->Measure(mark).first, 12);
      Ink ink = inkOf(*f, mark);
      EXPECT_LE(std::abs(ink.cy() - 5.5), 0.5);
      EXPECT_EQ(ink.y0, ink.y1);  // one pixel high, as in the base face
    }
    // A run: the lit columns of the row through the marks.
    auto row = [&](const std::string& text) {
      std::vector<Glyph> gs;
      f->AppendGlyphs(gs, text);
      std::string lit(static_cast<std::size_t>(12 * gs.size()), '.');
      for (const Glyph& g : gs)
        for (int y = 0; y < g.image.Height(); ++y)
          for (int x = 0; x < g.image.Width(); ++x)
            if (A(g.image.PixelAt(x, y))) lit.at(static_cast<std::size_t>(g.x) + x) = '#';
      return lit;
    };
    EXPECT_EQ(row("……"), "..#...#...#...#...#...#.");
    for (const char* dashes : {"――", "——", "──"}) EXPECT_EQ(row(dashes), std::string(24, '#')) << dashes;
  }
}

// The face draws most full-width letters in 11 columns and leaves the 12th
// blank as the space to the next one; a few hundred sit one column to the
// right (a gap before, touching the letter after: "拖" in "拖到") or fill
// the cell. Every face keeps that column blank.
TEST(FaceTest, FullWidthLettersKeepTheirLastColumnBlank) {
  for (const char* path : {"fonts/b12.pcf", "fonts/b12-cjk.pcf", "fonts/b12-zh-tw.pcf"}) {
    SCOPED_TRACE(path);
    auto f = Face::LoadEmbedded(path);
    ASSERT_TRUE(f.has_value()) << f.error().Text();
    struct Case {
      const char* letter;
      int x0, x1;  // ink columns
    };
    for (auto c : {Case{"拖", 0, 10}, Case{"你", 0, 10}, Case{"げ", 0, 10}, Case{"グ", 1, 10}, Case{"理", 0, 10},
                   Case{"以", 0, 10}, Case{"到", 0, 10}, Case{"あ", 1, 9}}) {
      Ink ink = inkOf(*f, c.letter);
      EXPECT_EQ(ink.x0, c.x0) << c.letter;
      EXPECT_EQ(ink.x1, c.x1) << c.letter;
    }
    // Marks and signs are left where the face has them.
    EXPECT_EQ(inkOf(*f, "＿").x1, 11);
    EXPECT_EQ(inkOf(*f, "「").x0, 6);
  }
}

// Half-width glyphs have their blank column first, so in the English face
// "8" or "M" touch a kanji after them ("2008年", "BGM音量"); the East Asian
// variants put it after them instead.
TEST(FaceTest, EastAsianVariantsKeepTheBlankColumnAfterHalfWidthGlyphs) {
  struct Case {
    const char* path;
    int x1;  // last ink column of "8", "M" and "A"
  };
  for (auto c : {Case{"fonts/b12.pcf", 5}, Case{"fonts/b12-cjk.pcf", 4}, Case{"fonts/b12-zh-tw.pcf", 4}}) {
    auto f = Face::LoadEmbedded(c.path);
    ASSERT_TRUE(f.has_value()) << f.error().Text();
    for (const char* ch : {"8", "M", "A"}) {
      Ink ink = inkOf(*f, ch);
      EXPECT_EQ(ink.x1, c.x1) << c.path << " " << ch;
      EXPECT_EQ(ink.x1 - ink.x0, 4) << c.path << " " << ch;  // moved, not cut
    }
    EXPECT_EQ(inkOf(*f, "1").x1, 4) << c.path;  // already clear of the last column
  }
}

TEST(FaceTest, GlyphsAreWhiteWithCoverageAlphaAndCachedOnce) {
  Face f = loadFace();
  std::vector<Glyph> gs;
  f.AppendGlyphs(gs, "A あ");
  ASSERT_EQ(gs.size(), 3u);
  EXPECT_FALSE(gs[1].image.Valid());  // a blank has no image
  EXPECT_EQ(gs[0].image.Width(), 6);
  EXPECT_EQ(gs[0].image.Height(), 12);
  EXPECT_EQ(gs[2].image.Width(), 12);
  EXPECT_EQ(gs[2].x, 12);
  int set = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 6; ++x) {
      auto p = gs[0].image.PixelAt(x, y);
      ASSERT_TRUE(A(p) == 0 || A(p) == 255);
      if (A(p)) {
        ++set;
        EXPECT_EQ(R(p), 255);
      }
    }
  EXPECT_GT(set, 8);
  // The letter sits above the baseline: nothing in the descent rows.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(A(gs[0].image.PixelAt(x, 11)), 0);
  std::size_t cached = f.CachedGlyphs();
  gs.clear();
  f.AppendGlyphs(gs, "A あA");
  EXPECT_EQ(f.CachedGlyphs(), cached);
  EXPECT_EQ(f.AtlasBytes(), 256u * 256 * 4);
}

TEST(FaceTest, AlignmentOffsetsLinesAndBlock) {
  Face f = loadFace();
  TextOptions o;
  o.lineSpacing = 20;
  o.primaryAlign = Align::Center;
  o.secondaryAlign = Align::Center;
  std::vector<Glyph> gs;
  f.AppendGlyphs(gs, "ab\nあ", o);
  ASSERT_EQ(gs.size(), 3u);
  // Block height 20 + 12 = 32, so the first line top is at -16.
  EXPECT_EQ(gs[0].x, -6);
  EXPECT_EQ(gs[0].y, -16);
  EXPECT_EQ(gs[2].x, -6);
  EXPECT_EQ(gs[2].y, 4);
  o.primaryAlign = Align::End;
  o.secondaryAlign = Align::End;
  gs.clear();
  f.AppendGlyphs(gs, "ab", o);
  EXPECT_EQ(gs[0].x, -12);
  EXPECT_EQ(gs[0].y, -12);
}

// A black 320 x 180 headless screen per test.
class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWindowSize(320, 180);
    backend = std::make_unique<headless::Backend>();
    backend->CurrentScreen().Clear(Color::Black());
  }
  Screen& screen() { return backend->CurrentScreen(); }

  std::unique_ptr<headless::Backend> backend;
};

TEST_F(DrawTextTest, MagnifiedGlyphsAreWholeBlocks) {
  Face f = loadFace();
  Screen& s = screen();
  TextOptions o;
  o.geo.Scale(3, 3);
  o.geo.Translate(30, 21);
  DrawText(s, "Hiあ", f, o);
  std::vector<Glyph> gs;
  f.AppendGlyphs(gs, "Hiあ");
  // Every screen pixel equals the native pixel it magnifies.
  for (const auto& g : gs)
    for (int y = 0; y < g.image.Height(); ++y)
      for (int x = 0; x < g.image.Width(); ++x) {
        bool want = A(g.image.PixelAt(x, y)) != 0;
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx)
            ASSERT_EQ(lit(s.ReadPixel(30 + 3 * (static_cast<int>(g.x) + x) + dx, 21 + 3 * (static_cast<int>(g.y) + y) + dy)),
                      want)
                << x << "," << y;
      }
}

TEST_F(DrawTextTest, ColourScaleTintsTheGlyphs) {
  Face f = loadFace();
  Screen& s = screen();
  TextOptions o;
  o.color = Color::RGBA8(255, 0, 0, 255);
  o.geo.Scale(4, 4);
  DrawText(s, "█", f, o);  // a solid cell
  auto p = s.ReadPixel(12, 24);
  EXPECT_EQ(R(p), 255);
  EXPECT_EQ(G(p), 0);
}

TEST_F(DrawTextTest, NewGlyphsAfterFirstDrawReachTheTexture) {
  // A glyph added to an atlas page whose texture exists must show too.
  Face f = loadFace();
  Screen& s = screen();
  DrawText(s, "█", f, {});
  TextOptions o;
  o.geo.Translate(0, 20);
  DrawText(s, "口█", f, o);  // "口" lands on the same page
  EXPECT_TRUE(lit(s.ReadPixel(0 + 1, 20 + 2)));  // the square's border
  EXPECT_FALSE(lit(s.ReadPixel(0 + 5, 20 + 5)));
  EXPECT_TRUE(lit(s.ReadPixel(12 + 3, 20 + 5)));
}

TEST_F(DrawTextTest, DebugTextIsDrawn) {
  Screen& s = screen();
  s.DebugPrint("TPS: 30\nFPS: 60", 2, 2);
  int lines[2] = {0, 0};
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (lit(s.ReadPixel(x, y))) ++lines[y < 15 ? 0 : 1];
  EXPECT_GT(lines[0], 20);
  EXPECT_GT(lines[1], 20);
}

}  // namespace
}  // namespace platform
