// The day screen's footer: dialogue geometry and names, the indicator, the
// icons and their labels, the open phase, voice blips and the history
// window, on recorded draw calls of states built from small day scripts.
#include "game/drawer/day/footer.h"

#include <gtest/gtest.h>

#include "day_hud_fixture.h"
#include "platform/events.h"

namespace dayhud {
namespace {

using game::drawer::day::Footer;
using game::drawer::day::GetDialogueGeometry;
using game::drawer::day::NewFooter;

// Each helper builds a footer from a day state with NewFooter and one Update using the fixture's
// current input, and draws it into a recording screen the size of the given resolution.
class FooterTest : public DayHudTest {
 protected:
  Footer footer(const Day& d) {
    auto f = NewFooter();
    EXPECT_TRUE(f) << (f ? "" : f.error().Text());
    EXPECT_TRUE(f->Update(d, thisUpdate()));
    // The footer is moved out of the result so tests can keep it and call Take, Update and
    // DrawBacklog on it.
    return std::move(*f);
  }
  static RecordingScreen draw(const Footer& f, const Day& d, const Res& r) {
    RecordingScreen screen(r.w, r.h);
    f.Draw(screen, d);
    return screen;
  }
  // The first call drawn at (about) y whose left edge is at or right of x.
  static const RecordingScreen::ImageCall* firstAt(const RecordingScreen& s, double x, double y) {
    // y must match within 0.01 either way, but x only from the left, so a name glyph left of x0 is
    // skipped and the first message glyph is found.
    for (const auto& c : s.images)
      if (std::abs(c.opts.geo.ty - y) < 0.01 && c.opts.geo.tx >= x - 0.01) return &c;
    return nullptr;
  }
};

// In both phases the name sits 160 reference pixels left of X0 (456−160 = 296, 432−160 = 272,
// which are 197.33 and 137.33 at 1280x720). In the open phase the message starts a further 40
// pixels right of X0: 472, or 270.67 at 1280x720.
TEST_F(FooterTest, DialogueGeometryNameAndMessagePerPhaseAndResolution) {
  struct Case {
    Res res;
    bool open;
    int mainWidth, x0;
    double nameX, y, msgX;
  };
  for (const Case& c : {Case{k1920, false, 1008, 456, 296, 810, 456}, Case{k1920, true, 1056, 432, 272, 890, 472},
                        Case{k1280, false, 672, 304, 197.33, 540, 304},
                        Case{k1280, true, 792, 244, 137.33, 593.33, 270.67}}) {
    resolution(c.res);
    auto g = GetDialogueGeometry(c.open, false);
    EXPECT_EQ(g.MainWidth, c.mainWidth) << c.res.name << c.open;
    EXPECT_EQ(g.X0, c.x0) << c.res.name << c.open;
    // The history always uses the normal box, open phase or not.
    EXPECT_EQ(GetDialogueGeometry(c.open, true).Columns, 56);

    auto d = load("rin,Hello.\n");
    startDay(d);
    d.Stage.IsOpen = c.open;
    auto f = footer(d);
    auto screen = draw(f, d, c.res);
    auto name = colored(screen, speakerColor("rin"));
    ASSERT_EQ(name.size(), 3u) << c.res.name << c.open;  // "Rin"
    EXPECT_NEAR(name[0].opts.geo.tx, c.nameX, 0.01) << c.res.name << c.open;
    EXPECT_NEAR(name[0].opts.geo.ty, c.y, 0.01) << c.res.name << c.open;
    const auto* msg = firstAt(screen, c.x0, c.y);
    ASSERT_NE(msg, nullptr) << c.res.name << c.open;
    EXPECT_NEAR(msg->opts.geo.tx, c.msgX, 0.01) << c.res.name << c.open;
    EXPECT_EQ(msg->opts.color, Color::White());
    // The bar of the phase, full screen.
    const auto& bar = (c.open ? f.OpenedFooter() : f.NormalFooter()).Current().Image;
    const auto& other = (c.open ? f.NormalFooter() : f.OpenedFooter()).Current().Image;
    EXPECT_EQ(countOf(screen, bar), 1) << c.res.name << c.open;
    EXPECT_EQ(countOf(screen, other), 0) << c.res.name << c.open;
  }
}

TEST_F(FooterTest, NamesNarrationUnknownSpeakerAndHistoryCatalogueName) {
  auto d = load("m,Hello.\nmoko,Hi.\n");
  startDay(d);
  {
    auto screen = draw(footer(d), d, k1920);
    // Narration: nothing left of the message column on the text's line.
    for (const auto& c : screen.images)
      EXPECT_FALSE(std::abs(c.opts.geo.ty - 810) < 0.01 && c.opts.geo.tx < 456) << c.opts.geo.tx;
  }
  clickTo(d, "Hi.");
  ASSERT_EQ(d.Cast.KnownCharacters, std::vector<std::string>{"rin"});
  auto f = footer(d);
  auto screen = draw(f, d, k1920);
  auto name = colored(screen, speakerColor("moko"));
  ASSERT_EQ(name.size(), 3u);  // "???" in Moko's colour
  EXPECT_NEAR(name[0].opts.geo.tx, 296, 0.01);
  // The history names her all the same.
  RecordingScreen history(1920, 1080);
  f.DrawBacklog(history, d);
  EXPECT_EQ(colored(history, speakerColor("moko")).size(), 4u);  // "Moko"
}

// The indicator needs a line that is fully shown and a day that is not suspended. A part-shown
// line and a line waiting on a pick both draw none. A revealed line puts it at 1594,1000, scaled
// by 2/3 at 1280x720.
TEST_F(FooterTest, IndicatorOnlyWhenCompleteAndNotSuspended) {
  auto d = load("skit,3\nrin,A line long enough to take a while to show.\npick\nm,Give something.\n"
                "label,3,other,other\nm,Thanks.\n");
  step(d, 1, release());
  step(d, 5);
  ASSERT_FALSE(d.Dialogue.IsLineFullyShown);
  {
    auto f = footer(d);
    EXPECT_EQ(countOf(draw(f, d, k1920), f.Indicator().Current().Image), 0);
  }
  reveal(d);
  for (const auto& [res, x, y] : {std::tuple{k1920, 1594.0, 1000.0}, std::tuple{k1280, 1062.67, 666.67}}) {
    resolution(res);
    auto f = footer(d);
    auto screen = draw(f, d, res);
    const auto* ind = find(screen, f.Indicator().Current().Image);
    ASSERT_NE(ind, nullptr) << res.name;
    EXPECT_NEAR(ind->opts.geo.tx, x, 0.01) << res.name;
    EXPECT_NEAR(ind->opts.geo.ty, y, 0.01) << res.name;
  }
  resolution(k1920);
  clickTo(d, "Give something.");
  ASSERT_TRUE(d.Dialogue.IsLineFullyShown);
  ASSERT_TRUE(d.IsSuspended());  // the pick waits
  auto f = footer(d);
  EXPECT_EQ(countOf(draw(f, d, k1920), f.Indicator().Current().Image), 0);
}

// Hovering an icon lights it and draws its name in grey to its left, ending at x 1826 (1217 at
// 1280x720). Skipping lights the skip icon without any label. Icons scale with width/960 (2 or
// 1.33), but labels only by whole steps: 2 at 1920 and 1 at 1280.
TEST_F(FooterTest, IconsHighlightAndHoverLabels) {
  struct Case {
    Res res;
    int cursorX, cursorY;  // screen pixels
    bool skipping;
    bool skipLit, backlogLit;
    int labelGlyphs;        // 0: no label
    double labelRight, labelY;  // right end and centre line of the label
  };
  // "Skip" and "History" at size class 0: 6 native pixels a glyph, scale 2
  // at 1920x1080 and 1 at 1280x720.
  for (const Case& c : {Case{k1920, kX, kY, false, false, false, 0, 0, 0},
                        Case{k1920, 1860, 960, false, true, false, 4, 1826, 960},
                        Case{k1920, 1860, 1020, false, false, true, 7, 1826, 1022},
                        Case{k1920, kX, kY, true, true, false, 0, 0, 0},
                        Case{k1280, 1240, 640, false, true, false, 4, 1217, 640}}) {
    resolution(c.res);
    auto d = load("rin,Hello.\n");
    startDay(d);
    d.Dialogue.IsSkipping = c.skipping;
    auto f = footer(d);
    in = at(c.cursorX, c.cursorY);
    // Take passes the update that now carries the cursor position, so hover is settled before
    // drawing.
    f.Take(thisUpdate());
    auto screen = draw(f, d, c.res);
    const double s = c.res.w / 960.0;
    const auto& skip = f.SkipIcon().Current(c.skipLit);
    const auto* skipCall = find(screen, skip);
    ASSERT_NE(skipCall, nullptr) << c.res.name << c.cursorY;
    // 1842 at 1920 wide and 1228 at 1280 are the same point scaled by 2/3.
    EXPECT_NEAR(skipCall->opts.geo.tx, c.res.w == 1920 ? 1842 : 1228, 0.01);
    EXPECT_NEAR(skipCall->opts.geo.sx, s, 1e-9);
    EXPECT_NE(find(screen, f.BacklogIcon().Current(c.backlogLit)), nullptr) << c.res.name << c.cursorY;
    auto label = colored(screen, Color::RGBA8(130, 130, 130, 255));
    ASSERT_EQ(static_cast<int>(label.size()), c.labelGlyphs) << c.res.name << c.cursorY;
    if (c.labelGlyphs) {
      const int scale = c.res.w == 1920 ? 2 : 1;
      // A label's left edge is its right end less glyphs×6×scale: "Skip" at 1920 starts at 1826 −
      // 4×6×2 = 1778.
      EXPECT_NEAR(label[0].opts.geo.tx, c.labelRight - c.labelGlyphs * 6 * scale, 0.01) << c.res.name;
      const double h = label[0].src.h * label[0].opts.geo.sy;
      // The centre line is checked within one glyph's width; the expected 1022 is not the cursor's
      // 1020, so the row is not taken from the cursor.
      EXPECT_NEAR(label[0].opts.geo.ty + h / 2, c.labelY, 6.0 * scale) << c.res.name;
    }
  }
}

// While skipping, only the skip icon's highlight animation advances; when skipping stops, the next
// Update puts it back on its first frame.
TEST_F(FooterTest, SkippingAnimatesTheSkipIconOnly) {
  auto d = load("rin,Hello.\n");
  startDay(d);
  auto f = footer(d);
  d.Dialogue.IsSkipping = true;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.Update(d, thisUpdate()));
  EXPECT_GT(f.SkipIcon().Highlighted.CurrentID(), 0);
  EXPECT_EQ(f.BacklogIcon().Highlighted.CurrentID(), 0);
  d.Dialogue.IsSkipping = false;
  ASSERT_TRUE(f.Update(d, thisUpdate()));
  EXPECT_EQ(f.SkipIcon().Highlighted.CurrentID(), 0);  // rewound
}

// Open plus a black frame draws nothing. Open plus an interrupt draws only the icons. A closed
// stage with an interrupt keeps the bar, icons and indicator but drops the dialogue. A black frame
// on a closed stage changes nothing.
TEST_F(FooterTest, OpenPhaseBlackFrameAndInterrupts) {
  auto d = load("rin,Hello.\n");
  startDay(d);
  auto f = footer(d);
  const auto& normalSkip = f.SkipIcon().Normal;
  const auto& normalBacklog = f.BacklogIcon().Normal;
  struct Case {
    bool open, black;
    const char* interrupt;
    bool bar, dialogue, icons, indicator;
  };
  for (const Case& c : {Case{true, true, "", false, false, false, false},
                        Case{true, false, "eat", false, false, true, false},
                        Case{true, false, "", true, true, true, true},
                        Case{false, false, "eat", true, false, true, true},
                        Case{false, true, "", true, true, true, true}}) {
    // Each case draws its own copy of the state, and Draw takes the footer as const, so one footer
    // serves every case.
    auto s = d;
    s.Stage.IsOpen = c.open;
    s.Stage.IsBlackFramePlaying = c.black;
    s.Stage.InterruptTick.Change(c.interrupt);
    auto screen = draw(f, s, k1920);
    const auto& bar = (c.open ? f.OpenedFooter() : f.NormalFooter()).Current().Image;
    EXPECT_EQ(countOf(screen, bar), c.bar ? 1 : 0) << c.open << c.black << c.interrupt;
    EXPECT_EQ(colored(screen, speakerColor("rin")).size(), c.dialogue ? 3u : 0u) << c.open << c.black << c.interrupt;
    EXPECT_EQ(countOf(screen, normalSkip) + countOf(screen, normalBacklog), c.icons ? 2 : 0)
        << c.open << c.black << c.interrupt;
    EXPECT_EQ(countOf(screen, f.Indicator().Current().Image), c.indicator ? 1 : 0)
        << c.open << c.black << c.interrupt;
  }
}

// Blips follow the footer's own update count, and warm-up updates count too. Survivors blip every
// third count from 1: 10 in counts 1–30, and 10 in counts 2–31 (4, 7, … 31). Yorie blips every
// fourth count: 8 in counts 1–30, and 7 in counts 3–32 (5, 9, … 29). A complete line or an open
// history plays none.
TEST_F(FooterTest, VoiceBlipsEveryThirdUpdateForSurvivorsEveryFourthForYorie) {
  std::vector<std::string> events;
  platform::SetEventListener([&](const std::string& e) { events.push_back(e); });
  struct Case {
    const char* csv;
    int warmup;  // updates with the line complete before the reveal is replayed
    bool complete, suspended;
    const char* fx;
    int blips;  // over 30 updates
  };
  for (const Case& c : {Case{"rin,Hello.\n", 0, false, false, "fx survivor_voice", 10},
                        Case{"m,Hello.\n", 1, false, false, "fx survivor_voice", 10},
                        Case{"yorie,Hello.\n", 0, false, false, "fx yorie_voice", 8},
                        Case{"yorie,Hello.\n", 2, false, false, "fx yorie_voice", 7},
                        Case{"rin,Hello.\n", 0, true, false, "fx survivor_voice", 0},
                        Case{"rin,Hello.\n", 0, false, true, "fx survivor_voice", 0}}) {
    auto d = load(c.csv);
    startDay(d);
    auto f = NewFooter();
    ASSERT_TRUE(f);
    for (int i = 0; i < c.warmup; ++i) ASSERT_TRUE(f->Update(d, thisUpdate()));
    // The state holds the line half shown for the whole count.
    d.Dialogue.IsLineFullyShown = c.complete;
    // An open history counts as suspended, and that silences the blips.
    if (c.suspended) d.Dialogue.IsHistoryOpen = true;
    events.clear();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(f->Update(d, thisUpdate()));
    int n = 0, other = 0;
    for (const auto& e : events) {
      if (e == c.fx) ++n;
      else if (e.starts_with("fx ") && e.ends_with("_voice")) ++other;
    }
    EXPECT_EQ(n, c.blips) << c.csv << c.warmup;
    // Narration by m uses the survivor voice, and no case plays any other voice effect.
    EXPECT_EQ(other, 0) << c.csv;
  }
  platform::SetEventListener(nullptr);
}

// At 1920x1080 Moko's one-row line sits at 840, and Rin's two-row line starts above it at 840 − 50
// − 2×60 = 670. At 1280x720 this gives 560 − 33 − 2×40 = 447. With Moko's entry dropped, Rin stays
// at 670 and no Moko is drawn.
TEST_F(FooterTest, HistoryStacksUpwardsFromTheNewestSayLine) {
  const std::string longLine = "One two three four five six seven eight nine ten eleven twelve.";  // two rows
  auto d = load("m,Alpha.\nrin," + longLine + "\nknow,moko\nmoko,Two.\n");
  startDay(d);
  clickTo(d, "Two.");
  auto f = footer(d);
  struct Case {
    Res res;
    bool trimmed;  // the newest entry is the "know" line
    int scroll;
    double rinY, mokoY;  // -1: not drawn
    double nameX, textX;
  };
  // 1920x1080: 420 -> 840, a gap of 50, rows of 60. 1280x720: 560, 33, 40.
  for (const Case& c : {Case{k1920, false, 0, 670, 840, 296, 456}, Case{k1920, true, 0, 670, -1, 296, 456},
                        Case{k1920, true, 100, 770, -1, 296, 456}, Case{k1280, false, 0, 447, 560, 197.33, 304}}) {
    resolution(c.res);
    auto s = d;
    if (c.trimmed) s.Scripter.Backlog.Entries.pop_back();
    const auto& newest = s.Scripter.Backlog.Entries.back();
    // Confirms that the trimmed backlog ends on the know command rather than on a Say line.
    ASSERT_EQ(std::get_if<game::script::Say>(s.Scripter.At(newest.page, newest.index)) == nullptr, c.trimmed);
    // A scroll of 100 moves the entries down by 100 pixels, Rin from 670 to 770.
    s.Dialogue.HistoryScroll = c.scroll;
    RecordingScreen screen(c.res.w, c.res.h);
    f.DrawBacklog(screen, s);
    auto rin = colored(screen, speakerColor("rin"));
    ASSERT_EQ(rin.size(), 3u) << c.res.name << c.trimmed;
    EXPECT_NEAR(rin[0].opts.geo.tx, c.nameX, 0.01) << c.res.name;
    EXPECT_NEAR(rin[0].opts.geo.ty, c.rinY, 0.01) << c.res.name << c.trimmed << c.scroll;
    const auto* text = firstAt(screen, c.textX, c.rinY);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->opts.geo.tx, c.textX, 0.01);
    auto moko = colored(screen, speakerColor("moko"));
    if (c.mokoY < 0) {
      EXPECT_TRUE(moko.empty());
    } else {
      ASSERT_EQ(moko.size(), 4u);
      EXPECT_NEAR(moko[0].opts.geo.ty, c.mokoY, 0.01);
    }
  }
}

// The history dims the whole screen with black at alpha 150, puts its panel at the top at x 235
// (156.67 at 1280x720), and draws the close icon where the indicator goes. The icon is lit only
// while the cursor is over it.
TEST_F(FooterTest, HistoryDimPanelAndCloseIcon) {
  auto d = load("rin,Hello.\n");
  startDay(d);
  auto f = footer(d);
  for (const auto& [res, panelX, iconX, iconY, inside] :
       {std::tuple{k1920, 235.0, 1594.0, 1000.0, std::pair{1600, 1010}},
        std::tuple{k1280, 156.67, 1062.67, 666.67, std::pair{1070, 670}}}) {
    resolution(res);
    for (bool hovered : {false, true}) {
      in = hovered ? at(inside.first, inside.second) : at(10, 10);
      // Take updates the hover from the current input before each draw.
      f.Take(thisUpdate());
      RecordingScreen screen(res.w, res.h);
      f.DrawBacklog(screen, d);
      ASSERT_EQ(screen.fills.size(), 1u);
      EXPECT_EQ(screen.fills[0].w, res.w);
      EXPECT_EQ(screen.fills[0].h, res.h);
      EXPECT_EQ(screen.fills[0].color, Color::RGBA8(0, 0, 0, 150));
      const auto* panel = find(screen, f.BacklogBG());
      ASSERT_NE(panel, nullptr);
      EXPECT_NEAR(panel->opts.geo.tx, panelX, 0.01) << res.name;
      EXPECT_EQ(panel->opts.geo.ty, 0);
      const auto* x = find(screen, f.XIcon().Current(hovered));
      ASSERT_NE(x, nullptr) << res.name << hovered;
      EXPECT_NEAR(x->opts.geo.tx, iconX, 0.01) << res.name;
      EXPECT_NEAR(x->opts.geo.ty, iconY, 0.01) << res.name;
    }
  }
}

}  // namespace
}  // namespace dayhud
