/*
 * Exercises the font helpers that size, wrap and draw text. Scale, LineHeight, Size and Option
 * read metrics for layouts 0 to 2 from a table keyed by the global
 * game::settings::Current.Resolution, so tests set it through ResolutionTest, which clears it
 * after each test. DisplayWidth and StringWidth count display columns. WrapText uses those widths
 * to break text by words in most languages, and by columns with rules for the start of a row in
 * Japanese and Chinese. LoadFont picks a face variant from Current.Lang, and MulticolorText turns
 * coloured pieces into glyphs and draws them on a headless screen, which the tests check pixel by
 * pixel.
 */
#include "game/util/fontutil/fontutil.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/constant/constant.h"
#include "game/settings/settings.h"
#include "platform/app.h"
#include "platform/headless/headless.h"

namespace util::fontutil {
namespace {

class ResolutionTest : public ::testing::Test {
 protected:
  // Resolution is a global setting, so clearing it keeps one test's size from leaking into the
  // next.
  void TearDown() override { game::settings::Current.Resolution = ""; }
  void Use(const std::string& r) { game::settings::Current.Resolution = r; }
};

TEST_F(ResolutionTest, MetricsFollowTheTable) {
  struct Case {
    std::string res;
    // Each array holds layouts 0, 1 and 2 in that order.
    int scale[3], lineHeight[3], size[3];
  };
  // Size is 12 times the scale, and line height is a per-layout spacing times the scale: at
  // 1280x720 that is 20 x 1, 20 x 2 and 18 x 3. Sizes not in the table, and the empty string, use
  // the 1920x1080 row.
  const Case cases[] = {
      {"1280x720", {1, 2, 3}, {20, 40, 54}, {12, 24, 36}},
      {"1920x1080", {2, 3, 4}, {40, 60, 72}, {24, 36, 48}},
      {"2560x1440", {2, 4, 6}, {40, 80, 108}, {24, 48, 72}},
      {"800x600", {2, 3, 4}, {40, 60, 72}, {24, 36, 48}},  // unknown: as 1920x1080
      {"", {2, 3, 4}, {40, 60, 72}, {24, 36, 48}},
  };
  for (const auto& c : cases) {
    Use(c.res);
    for (int l = 0; l < 3; ++l) {
      EXPECT_EQ(Scale(l), c.scale[l]) << c.res << " layout " << l;
      EXPECT_EQ(LineHeight(l), c.lineHeight[l]) << c.res << " layout " << l;
      EXPECT_EQ(Size(l), c.size[l]) << c.res << " layout " << l;
    }
  }
}

TEST_F(ResolutionTest, MultilineHeightCountsLines) {
  Use("1280x720");
  // Height is the line count times LineHeight(1), so two lines at 40 make 80. Empty text still
  // counts as one line.
  EXPECT_EQ(MultilineHeight(1, "a\nb"), 80);
  EXPECT_EQ(MultilineHeight(1, ""), 40);
  // The trailing newline opens an empty fourth line, giving 4 x 54.
  EXPECT_EQ(MultilineHeight(2, "a\n\nb\n"), 4 * 54);
}

TEST_F(ResolutionTest, OptionScalesGlyphsAndSpacesLines) {
  Use("2560x1440");
  // At 2560x1440, layout 2 scales by 6, so a spacing of 18 native pixels gives the 108-pixel line
  // height.
  auto o = Option(2);
  EXPECT_EQ(o.geo.sx, 6);
  EXPECT_EQ(o.geo.sy, 6);
  EXPECT_EQ(o.lineSpacing, 18);
  EXPECT_EQ(o.lineSpacing * o.geo.sy, LineHeight(2));
  EXPECT_EQ(o.primaryAlign, platform::Align::Start);
}

TEST_F(ResolutionTest, InvalidLayoutIsAFault) {
  // Valid layouts are 0 to 2, so both -1 and 3 must throw util::Fault.
  for (int l : {-1, 3}) {
    try {
      Scale(l);
      FAIL() << "no fault for layout " << l;
    } catch (const util::Fault& f) {
      EXPECT_STREQ(f.what(), "invalid font layout");
    }
    EXPECT_THROW(LineHeight(l), util::Fault);
    EXPECT_THROW(Option(l), util::Fault);
  }
}

TEST(DisplayWidthTest, Columns) {
  struct Case {
    char32_t cp;
    int w;
  };
  // Wide East Asian letters and full-width forms count 2 columns. Half-width katakana and
  // ambiguous-width punctuation count 1. Combining marks, the zero-width space and control codes
  // count 0.
  const Case cases[] = {
      {U'A', 1},     {U'é', 1},      {U'ｱ', 1},  // half-width katakana
      {U'あ', 2},    {U'漢', 2},     {U'한', 2},     {U'！', 2}, {U'　', 2},
      {U'…', 1},     {U'―', 1},      {U'—', 1},      {U'·', 1},  // ambiguous counts 1
      {0x0301, 0},   {0x200B, 0},    {0x0007, 0},    {0x007F, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.cp), c.w) << std::hex << static_cast<unsigned>(c.cp);
  // a, b and … count 1 each and the two ideographs 2 each, so 1 + 1 + 2 + 2 + 1 = 7.
  EXPECT_EQ(StringWidth("ab漢字…"), 7);
  // As each language's face draws it.
  for (const char* lang : {"en", ""}) EXPECT_EQ(StringWidth("ab漢字…―—─", lang), 10) << lang;
  for (const char* lang : {"ja", "zh-cn", "zh-tw"}) EXPECT_EQ(StringWidth("ab漢字…―—─", lang), 14) << lang;
}

// One wrap example: a label for the test name, the input, the width in columns, the language, and
// the expected text with "\n" between rows.
struct WrapCase {
  const char* name;
  std::string text;
  int width;
  std::string lang;
  std::string want;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// The same body runs once for each WrapCase in the three suites below.
TEST_P(WrapTest, Wraps) {
  const auto& c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.width, c.lang), c.want);
}

// Any language other than ja, zh-cn and zh-tw wraps by words. Whole words are packed up to the
// width, and a word longer than the width stands alone. Runs of spaces and tabs collapse, \r is
// dropped and blank lines are kept. For "a bb ccc" at 4, "a bb" takes 1 + 1 + 2 = 4 columns, and
// adding " ccc" would make 8, so ccc starts a new row.
INSTANTIATE_TEST_SUITE_P(
    English, WrapTest,
    ::testing::Values(
        WrapCase{"JoinsWhatFits", "a bb ccc", 4, "en", "a bb\nccc"},
        WrapCase{"OneWordPerRow", "a bb ccc", 3, "en", "a\nbb\nccc"},
        WrapCase{"ExactFit", "aa bb", 5, "en", "aa bb"},
        WrapCase{"LongWordAloneNoEmptyRow", "abcdefgh", 4, "en", "abcdefgh"},
        WrapCase{"LongWordAfterShort", "ab abcdefgh cd", 4, "en", "ab\nabcdefgh\ncd"},
        WrapCase{"BlankLineKept", "one\n\ntwo", 10, "en", "one\n\ntwo"},
        WrapCase{"SpaceRunsCollapse", "  a   b\t c  ", 10, "en", "a b c"},
        WrapCase{"WhitespaceOnlyLineIsEmptyRow", "a\n   \nb", 10, "en", "a\n\nb"},
        WrapCase{"CarriageReturnTrimmed", "a\r\nb", 10, "en", "a\nb"},
        WrapCase{"EmptyText", "", 10, "en", ""},
        WrapCase{"CombiningMarksAddNoWidth", "e\u0301e\u0301 x", 4, "en", "e\u0301e\u0301 x"},
        WrapCase{"CombiningMarksStillWrap", "e\u0301e\u0301 x", 3, "en", "e\u0301e\u0301\nx"},
        WrapCase{"EmojiSequenceIsOneCluster", "\U0001F469\u200D\U0001F469 a", 4, "en",
                 "\U0001F469\u200D\U0001F469 a"},
        WrapCase{"WideCharactersCountTwo", "日本 語", 5, "en", "日本\n語"},
        WrapCase{"OtherLanguagesWrapAsEnglish", "a bb ccc", 4, "fr", "a bb\nccc"},
        WrapCase{"ShortLangIsEnglish", "a bb ccc", 4, "j", "a bb\nccc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Japanese and Chinese break by columns and ignore spaces: five wide letters fill 10 columns, and
// a wide letter that would cross the edge moves whole to the next row. A full stop, comma,
// question or exclamation mark, or a run of one or two dots, would otherwise open a row, so it
// ends the row before instead, one mark per row. Three dots stay where they fall. Rows after an
// explicit break are examined too, while the first row keeps its mark, and a row emptied by the
// move is dropped.
INSTANTIATE_TEST_SUITE_P(
    JapaneseChinese, WrapTest,
    ::testing::Values(
        WrapCase{"BreaksByWidth", "あいうえおかき", 10, "ja", "あいうえお\nかき"},
        WrapCase{"WideCharAtTheEdgeMoves", "abcdefghiあ", 10, "ja", "abcdefghi\nあ"},
        WrapCase{"HalfWidthFillsTheRow", "abcdefghijk", 10, "ja", "abcdefghij\nk"},
        WrapCase{"ExplicitBreakResetsCount", "あい\nうえおかきく", 10, "ja", "あい\nうえおかき\nく"},
        WrapCase{"NoWordRegard", "hello world", 4, "ja", "hell\no wo\nrld"},
        WrapCase{"FullStopEndsPreviousRow", "あいうえお。かき", 10, "ja", "あいうえお。\nかき"},
        WrapCase{"RowOfOnlyTheMarkIsDropped", "あいうえお。", 10, "ja", "あいうえお。"},
        WrapCase{"FollowingRowExaminedInItsPlace", "あいうえお。\n、あ", 10, "ja", "あいうえお。、\nあ"},
        WrapCase{"OneMarkPerRow", "あいうえお。。か", 10, "ja", "あいうえお。\n。か"},
        WrapCase{"ThreeDotsStay", "あいうえお...", 10, "ja", "あいうえお\n..."},
        WrapCase{"TwoDotsMove", "あいうえお..か", 10, "ja", "あいうえお..\nか"},
        WrapCase{"OneDotMoves", "あいうえお.か", 10, "ja", "あいうえお.\nか"},
        WrapCase{"ThreeDotsStayOnAnExplicitRow", "あ\n...い", 10, "ja", "あ\n...い"},
        WrapCase{"FourBarsStayOnAnExplicitRow", "あ\n――――い", 10, "ja", "あ\n――――い"},
        WrapCase{"EmDashMoves", "あいうえお—か", 10, "ja", "あいうえお—\nか"},
        WrapCase{"IdeographicCommaMoves", "あいうえお、か", 10, "ja", "あいうえお、\nか"},
        WrapCase{"FullWidthQuestionMoves", "あいうえお？か", 10, "ja", "あいうえお？\nか"},
        WrapCase{"FullWidthExclamationMoves", "あいうえお！か", 10, "ja", "あいうえお！\nか"},
        WrapCase{"AsciiQuestionMoves", "あいうえお?か", 10, "ja", "あいうえお?\nか"},
        WrapCase{"ExplicitRowsAreExaminedToo", "あ\n。い", 10, "ja", "あ。\nい"},
        WrapCase{"FirstRowIsLeftAlone", "。あ", 10, "ja", "。あ"},
        WrapCase{"EmptyRowsStay", "あ\n\nい", 10, "ja", "あ\n\nい"},
        WrapCase{"SimplifiedChinese", "你好你好你，好", 10, "zh-cn", "你好你好你，\n好"},
        WrapCase{"TraditionalChineseAlike", "你好你好你，好", 10, "zh-tw", "你好你好你，\n好"},
        WrapCase{"WiderThanTheRowOpensIt", "あい", 1, "ja", "あ\nい"}),
    [](const auto& info) { return std::string(info.param.name); });

// Ellipses and dashes are drawn full-width in Japanese and Chinese: two
// columns each, and a run of them is one mark that the width never splits
// and never puts at the start of a row.
INSTANTIATE_TEST_SUITE_P(
    Pauses, WrapTest,
    ::testing::Values(
        WrapCase{"EllipsisCountsTwoColumns", "……あいう", 10, "ja", "……あいう"},
        WrapCase{"EllipsisWrapsByItsWidth", "……あいうえ", 10, "ja", "……あいう\nえ"},
        WrapCase{"RunEndsThePreviousRow", "あいうえお……か", 10, "ja", "あいうえお……\nか"},
        WrapCase{"RunIsNeverSplit", "あいうえ……か", 10, "ja", "あいうえ……\nか"},
        WrapCase{"LongRunIsNeverSplit", "あいう――――か", 10, "ja", "あいう――――\nか"},
        WrapCase{"MixedMarksAreOneRun", "あいうえ…—―─か", 10, "ja", "あいうえ…—―─\nか"},
        WrapCase{"RowOfOnlyTheRunIsDropped", "あいうえお……", 10, "ja", "あいうえお……"},
        WrapCase{"NextRowTakesTheDroppedRowsPlace", "あいうえお……\nか", 10, "ja", "あいうえお……\nか"},
        WrapCase{"EmDashRunEndsThePreviousRow", "あいうえお——か", 10, "ja", "あいうえお——\nか"},
        WrapCase{"RunAfterAFullStop", "あいうえお。……か", 10, "ja", "あいうえお。……\nか"},
        WrapCase{"RunAfterASmallKana", "あいうえおっ……か", 10, "ja", "あいうえおっ……\nか"},
        WrapCase{"ExplicitRowKeepsItsRun", "あ\n……い", 10, "ja", "あ\n……い"},
        WrapCase{"SimplifiedChinese", "你好你好你……好", 10, "zh-cn", "你好你好你……\n好"},
        WrapCase{"TraditionalChinese", "你好你好……好", 10, "zh-tw", "你好你好……\n好"},
        // Rows of the day's dialogue box, the open day's, the night's whisper and
        // its whisper over the desk.
        WrapCase{"DialogueBox", "さて、数学の宿題。うう……ストレスボールどこだっけ……", 56, "ja",
                 "さて、数学の宿題。うう……ストレスボールどこだっけ……"},
        WrapCase{"OpenDay", "さて、数学の宿題。うう……ストレスボールどこだっけ……", 44, "ja",
                 "さて、数学の宿題。うう……ストレスボールどこ\nだっけ……"},
        WrapCase{"NightWhisper", "好，数学作业。唉……我的减压球放哪儿了……", 40, "zh-cn",
                 "好，数学作业。唉……我的减压球放哪儿了……"},
        WrapCase{"NightDesk", "早上好，凛。你平安回来真是太好了……我心脏都快停了。", 34, "zh-cn",
                 "早上好，凛。你平安回来真是太好了……\n我心脏都快停了。"},
        WrapCase{"EnglishKeepsItsWidths", "ab… cd", 3, "en", "ab…\ncd"}),
    [](const auto& info) { return std::string(info.param.name); });

// Japanese keeps small kana and the prolonged sound mark off the start of a
// row; Chinese text has none, and the marks of the list above stay as they are.
TEST(WrapTest, JapaneseSmallKanaEndThePreviousRow) {
  // Each small kana and the prolonged sound mark is checked five ways. In Japanese it joins the
  // end of the row before, a row holding only it is dropped, and a doubled mark splits one per
  // row. In Chinese it opens the next row like any letter. In English the whole text is one word
  // wider than the row, so it is kept whole.
  for (std::string_view mark : {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ",
                                "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "ー"}) {
    SCOPED_TRACE(std::string(mark));
    const std::string m(mark);
    EXPECT_EQ(WrapText("あいうえお" + m + "か", 10, "ja"), "あいうえお" + m + "\nか");
    EXPECT_EQ(WrapText("あいうえお" + m, 10, "ja"), "あいうえお" + m);                         // the row is dropped
    EXPECT_EQ(WrapText("あいうえお" + m + m + "か", 10, "ja"), "あいうえお" + m + "\n" + m + "か");  // one per row
    EXPECT_EQ(WrapText("あいうえお" + m + "か", 10, "zh-cn"), "あいうえお\n" + m + "か");
    EXPECT_EQ(WrapText("あいうえお" + m + "か", 10, "en"), "あいうえお" + m + "か");
  }
  // The design's marks come first: "。" moves, the small kana after it stays.
  EXPECT_EQ(WrapText("あいうえお。っか", 10, "ja"), "あいうえお。\nっか");
  // Full-size kana and other letters still open rows.
  for (std::string_view letter : {"つ", "や", "ツ", "ヤ", "ゐ", "ヽ", "・", "〜"}) {
    const std::string l(letter);
    // Full-size kana, the iteration mark, the middle dot and the wave dash are not held back, so
    // each one opens the next row.
    EXPECT_EQ(WrapText("あいうえお" + l + "か", 10, "ja"), "あいうえお\n" + l + "か") << l;
  }
}

// LoadFont chooses its face from Current.Lang. English, French and no language all give the
// embedded face. Japanese and Simplified Chinese share one variant, and Traditional Chinese has
// its own.
TEST(LoadFontTest, EachWayOfSettingTypeTakesItsVariant) {
  // Lang is global, so it is saved here and restored at the end.
  auto saved = game::settings::Current.Lang;
  const auto& base = platform::EmbeddedFace();
  ASSERT_TRUE(base.has_value());
  for (const char* lang : {"en", "fr", ""}) {
    game::settings::Current.Lang = lang;
    EXPECT_EQ(LoadFont().Data(), base->Data()) << lang;
    // In the base face the ellipsis advances 6 native pixels; in the CJK variants below, it and
    // the dashes advance 12, a full cell.
    EXPECT_EQ(LoadFont().Advance(U'…'), 6) << lang;
  }
  game::settings::Current.Lang = "ja";
  auto ja = LoadFont();
  game::settings::Current.Lang = "zh-cn";
  auto cn = LoadFont();
  game::settings::Current.Lang = "zh-tw";
  auto tw = LoadFont();
  EXPECT_EQ(ja.Data(), cn.Data());
  EXPECT_NE(ja.Data(), base->Data());
  EXPECT_NE(tw.Data(), base->Data());
  EXPECT_NE(tw.Data(), ja.Data());
  for (const auto& f : {ja, tw})
    for (char32_t c : {U'…', U'―', U'—', U'─'}) EXPECT_EQ(f.Advance(c), 12) << std::hex << static_cast<unsigned>(c);
  // The Traditional Chinese comma sits higher in the cell than the others'.
  std::vector<platform::Glyph> a, b;
  ja.AppendGlyphs(a, "，");
  tw.AppendGlyphs(b, "，");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // Scans rows from the top for the first pixel with nonzero alpha and returns its row plus the
  // glyph's y offset, or -1 for a blank glyph.
  auto inkTop = [](const platform::Glyph& g) {
    for (int y = 0; y < g.image.Height(); ++y)
      for (int x = 0; x < g.image.Width(); ++x)
        if (platform::A(g.image.PixelAt(x, y))) return static_cast<int>(g.y) + y;
    return -1;
  };
  // A smaller value means ink that starts higher on the screen.
  EXPECT_LT(inkTop(b[0]), inkTop(a[0]));
  game::settings::Current.Lang = saved;
}

// Straight RGBA of the screen pixel in the middle of native pixel (x, y)
// of a glyph drawn at scale s.
bool lit(std::uint32_t p) { return platform::R(p) > 128 || platform::G(p) > 128 || platform::B(p) > 128; }

// Adds a 1280x720 resolution and a 320x180 window to ResolutionTest for the drawing tests.
class MulticolorTest : public ResolutionTest {
 protected:
  void SetUp() override {
    Use("1280x720");  // layout 1 scales by 2
    platform::SetWindowSize(320, 180);
  }
};

TEST_F(MulticolorTest, PositionsCountCodePoints) {
  MulticolorText t;
  t.Font = LoadFont();
  // The pieces are an empty one, two ideographs and two ASCII marks.
  t.Colortexts = {{"", platform::Color::White()}, {"名前", platform::Color::White()}, {"?!", platform::Color::White()}};
  t.CreateGlyphs();
  EXPECT_EQ(t.FullMessage(), "名前?!");
  // Each entry is the code-point count of the message up to the end of that piece. That is 0 after
  // the empty piece, 2 after 名前 (six UTF-8 bytes but two code points), and 4 after ?!.
  EXPECT_EQ(t.ColortextPositions(), (std::vector<int>{0, 2, 4}));
  // There is one glyph for each code point, and the empty piece adds none.
  EXPECT_EQ(t.Glyphs().size(), 4u);
  t.CreateGlyphs();  // a second call starts over
  EXPECT_EQ(t.Glyphs().size(), 4u);
}

TEST_F(MulticolorTest, EmptyFirstPieceIsSkippedAtTheFirstGlyph) {
  const auto red = platform::Color::RGBA8(255, 0, 0, 255), green = platform::Color::RGBA8(0, 255, 0, 255),
             blue = platform::Color::RGBA8(0, 0, 255, 255);
  MulticolorText t;
  t.Font = LoadFont();
  // Full blocks have solid cells, so a sample in the middle of each cell reads the colour of its
  // piece.
  t.Colortexts = {{"", red}, {"██", green}, {"█", blue}};
  t.CreateGlyphs();
  platform::headless::Backend b;
  auto& s = b.CurrentScreen();
  s.Clear(platform::Color::Black());
  // Passing false, false draws from the top-left at (10, 10). The centring test below passes true,
  // true.
  t.Draw(s, 10, 10, false, false);
  // Glyph i's solid cell spans screen x 10 + 12i .. 10 + 12i + 11.
  auto at = [&](int i) { return s.ReadPixel(10 + 12 * i + 6, 20); };
  // The first glyph must take green: the empty red piece yields no glyph, and its colour must not
  // carry over to the next one.
  EXPECT_EQ(at(0), 0x00ff00ffu);
  EXPECT_EQ(at(1), 0x00ff00ffu);
  // The third glyph begins the blue piece.
  EXPECT_EQ(at(2), 0x0000ffffu);
}

TEST_F(MulticolorTest, CentredOnThePoint) {
  MulticolorText t;
  t.Font = LoadFont();
  t.Colortexts = {{"██", platform::Color::White()}, {"██", platform::Color::White()}};
  t.CreateGlyphs();
  platform::headless::Backend b;
  auto& s = b.CurrentScreen();
  s.Clear(platform::Color::Black());
  // 24 native pixels wide, 12 high, at scale 2: 48 x 24 around (100, 50).
  t.Draw(s, 100, 50, true, true);
  // A width of 48 centred on x 100 spans 76 to 123, and a height of 24 centred on y 50 spans 38 to
  // 61. Each edge pixel and its outside neighbour are checked.
  EXPECT_FALSE(lit(s.ReadPixel(75, 50)));
  EXPECT_TRUE(lit(s.ReadPixel(76, 50)));
  EXPECT_TRUE(lit(s.ReadPixel(123, 50)));
  EXPECT_FALSE(lit(s.ReadPixel(124, 50)));
  EXPECT_FALSE(lit(s.ReadPixel(100, 37)));
  EXPECT_TRUE(lit(s.ReadPixel(100, 38)));
  EXPECT_TRUE(lit(s.ReadPixel(100, 61)));
  EXPECT_FALSE(lit(s.ReadPixel(100, 62)));
}

TEST_F(MulticolorTest, AlphaZeroColourAddsLight) {
  MulticolorText t;
  t.Font = LoadFont();
  // An alpha of 0 makes the colour add to the screen rather than blend, so red becomes 50 + 100 =
  // 150 and green stays 50.
  t.Colortexts = {{"█", platform::Color::RGBA8(100, 0, 0, 0)}};
  t.CreateGlyphs();
  platform::headless::Backend b;
  auto& s = b.CurrentScreen();
  s.Clear(platform::Color::RGBA8(50, 50, 50, 255));
  t.Draw(s, 0, 0, false, false);
  // (4, 10) lies inside the block drawn at the origin.
  auto p = s.ReadPixel(4, 10);
  EXPECT_EQ(platform::R(p), 150);
  EXPECT_EQ(platform::G(p), 50);
}

// Renders a sample in English and Japanese at every layout and checks that
// each glyph is magnified by the table's factor into whole blocks. With
// YORIE_TEXT_SHOTS set, the frames are saved there as PNG files to look at.
TEST_F(ResolutionTest, SamplesAreCrispAtEveryLayoutAndResolution) {
  const char* shots = std::getenv("YORIE_TEXT_SHOTS");
  // Both samples are wrapped at 28 columns first, so each one draws as several lines.
  const std::string en = WrapText("The quick brown fox jumps over the lazy dog. 0123456789!?", 28, "en");
  const std::string ja = WrapText("引き出しの中で、小さな私たちは今日も暮らしている。ヨリエはまだ気づかない。", 28, "ja");
  // Each listed screen size gets its own resolution setting, window size and headless backend.
  for (const auto& size : game::constant::AllScreenSizes) {
    const std::string res(size.Text);
    Use(res);
    platform::SetWindowSize(game::settings::Width(res), game::settings::Height(res));
    platform::headless::Backend b;
    auto& s = b.CurrentScreen();
    s.Clear(platform::Color::RGBA8(20, 24, 40, 255));
    auto face = LoadFont();
    int y = 8;
    std::vector<std::pair<int, int>> origins;
    // Blocks go down the screen by layout, English before Japanese, and each is followed by a gap
    // of one layout-0 size.
    for (int l = 0; l < 3; ++l)
      for (const auto* text : {&en, &ja}) {
        auto o = Option(l);
        o.geo.Translate(8, y);
        platform::DrawText(s, *text, face, o);
        // Each block's top y is kept so the checks below can find where it was drawn.
        origins.push_back({l, y});
        y += MultilineHeight(l, *text) + Size(0);
      }
    if (shots) {
      std::filesystem::create_directories(shots);
      ASSERT_TRUE(s.SavePNG(std::string(shots) + "/text-" + res + ".png"));
    }
    // Check the first line of each sample block by block.
    int k = 0;
    for (int l = 0; l < 3; ++l)
      for (const auto* text : {&en, &ja}) {
        // k walks the origins in the same order they were stored.
        int sc = Scale(l), oy = origins[k++].second;
        std::vector<platform::Glyph> gs;
        // Only the first line is laid out again, so its glyph positions line up with the top of
        // the drawn block.
        face.AppendGlyphs(gs, text->substr(0, text->find('\n')));
        for (const auto& g : gs)
          for (int gy = 0; gy < g.image.Height(); ++gy)
            for (int gx = 0; gx < g.image.Width(); ++gx) {
              bool want = platform::A(g.image.PixelAt(gx, gy)) != 0;
              // Native pixel (gx, gy) becomes an sc x sc block starting at (x0, y0). Both its
              // top-left and bottom-right pixels must match the glyph's ink, which blurred or
              // offset scaling would break. At scale 3, glyph x 2 in a glyph at g.x 10 starts at 8
              // + 3 * 12 = 44.
              int x0 = 8 + sc * (static_cast<int>(g.x) + gx), y0 = oy + sc * (static_cast<int>(g.y) + gy);
              ASSERT_EQ(lit(s.ReadPixel(x0, y0)), want) << res << " layout " << l;
              ASSERT_EQ(lit(s.ReadPixel(x0 + sc - 1, y0 + sc - 1)), want) << res << " layout " << l;
            }
      }
  }
}

}  // namespace
}  // namespace util::fontutil
