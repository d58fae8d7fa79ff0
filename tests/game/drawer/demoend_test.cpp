// The credits roll's positions at two resolutions, its blinking prompt, and
// what the drawer draws while the offer, the menu or the roll is showing.
#include "game/drawer/demoend/demoend.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/staff.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/recording_screen.h"
#include "support/input.h"
#include "support/support.h"

namespace fs = std::filesystem;
namespace settings = game::settings;
using game::drawer::CreditsRoll;
using game::drawer::LayOutCreditsRoll;

namespace {

// Three rows: a one-line row, a row whose title breaks over two lines, and a spacer whose title
// and name are both empty.
const std::vector<util::Staff> kStaffs = {{"A", "B"}, {"T1\nT2", "N"}, {"", ""}};

// Resets every setting to the defaults before setting both resolutions, so a resolution or
// language left by an earlier case cannot leak into the next.
void useResolution(const char* res) {
  settings::Current = settings::getDefaultSettings();
  settings::Current.Resolution = settings::Current.WindowedResolution = res;
}

TEST(CreditsRollTest, Positions) {
  // At 1920x1080 a unit is 2 pixels and a line of size class 1 is 60 pixels;
  // at 1280x720 a unit is 4/3 pixels and a line is 40.
  struct Case {
    const char* res;
    int t;
    std::vector<util::Staff> staffs;
    double offset;
    int logoLeft, logoTop;
    double logoScale;
    std::vector<double> rows;
    double thankYou, message, endLogoX, endLogoY;
  } cases[] = {
      // Still for the first 60 updates; rows 60+8, 120+8, 60+8 pixels high.
      {"1920x1080", 0, kStaffs, 0, 730, 60, 1, {300, 368, 496}, 700, 938, 730, 1114},
      {"1920x1080", 60, kStaffs, 0, 730, 60, 1, {300, 368, 496}, 700, 938, 730, 1114},
      // One unit up per update from 60 to 920.
      {"1920x1080", 500, kStaffs, -880, 730, -820, 1, {-580, -512, -384}, -180, 58, 730, 234},
      {"1920x1080", 920, kStaffs, -1720, 730, -1660, 1, {-1420, -1352, -1224}, -1020, -782, 730, -606},
      {"1920x1080", 5000, kStaffs, -1720, 730, -1660, 1, {-1420, -1352, -1224}, -1020, -782, 730, -606},
      // An empty credits file: the picture 68 units below where the rows start.
      {"1920x1080", 0, {}, 0, 730, 60, 1, {}, 436, 674, 730, 850},
      {"1280x720", 0, kStaffs, 0, 525, 40, 0.5, {200, 248, 336}, 384 + 272 / 3.0, 384 + 748 / 3.0, 525,
       384 + 748 / 3.0 + 40 + 232 / 3.0},
      // The logo's offset is truncated to a whole pixel.
      {"1280x720", 500, kStaffs, -1760 / 3.0, 525, -546, 0.5, {200 - 1760 / 3.0, 248 - 1760 / 3.0, 336 - 1760 / 3.0},
       384 + 272 / 3.0 - 1760 / 3.0, 384 + 748 / 3.0 - 1760 / 3.0, 525, 384 + 748 / 3.0 + 40 + 232 / 3.0 - 1760 / 3.0},
      {"1280x720", 0, {}, 0, 525, 40, 0.5, {}, 200 + 272 / 3.0, 200 + 748 / 3.0, 525, 200 + 748 / 3.0 + 40 + 232 / 3.0},
  };
  // Each case sets its own resolution, so the cases may run in any order.
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string(tc.res) + " t=" + std::to_string(tc.t) + " rows=" + std::to_string(tc.staffs.size()));
    useResolution(tc.res);
    // Pixels per unit: 2 at 1920x1080 and 4/3 at 1280x720.
    double u = settings::Width(tc.res) / 960.0;
    // For example, at 1920x1080 and t=500 the roll has moved (500 - 60) updates at 2 pixels each,
    // so Offset is -880, and the logo's top is 60 - 880 = -820.
    CreditsRoll r = LayOutCreditsRoll(tc.t, tc.staffs, "Thanks");
    EXPECT_NEAR(r.Offset, tc.offset, 1e-9);
    EXPECT_EQ(r.Logo.Box.Left, tc.logoLeft);
    // At 1280x720 and t=500 the logo's top is 40 - 1760/3, about -546.67, which truncates toward
    // zero to -546.
    EXPECT_EQ(r.Logo.Box.Top, tc.logoTop);
    EXPECT_EQ(r.Logo.Scale, tc.logoScale);
    ASSERT_EQ(r.RowTops.size(), tc.rows.size());
    for (std::size_t i = 0; i < tc.rows.size(); ++i) EXPECT_NEAR(r.RowTops[i], tc.rows[i], 1e-9) << "row " << i;
    EXPECT_NEAR(r.ThankYouTop, tc.thankYou, 1e-9);
    EXPECT_NEAR(r.MessageTop, tc.message, 1e-9);
    EXPECT_NEAR(r.EndLogoX, tc.endLogoX, 1e-9);
    EXPECT_NEAR(r.EndLogoY, tc.endLogoY, 1e-9);
    EXPECT_EQ(r.EndLogoScale, tc.logoScale);
    // These three edges are fixed in units and do not move with the roll: 460, 490 and 520 units
    // times u.
    EXPECT_NEAR(r.TitleRight, 460 * u, 1e-9);
    EXPECT_NEAR(r.NameLeft, 490 * u, 1e-9);
    EXPECT_NEAR(r.PromptBottom, 520 * u, 1e-9);
    EXPECT_EQ(r.CenterX, settings::Width(tc.res) / 2.0);
  }
}

TEST(CreditsRollTest, PromptBlinksFromTheEndOfTheRoll) {
  useResolution("1920x1080");
  struct Case {
    int t;
    bool shown;
  } cases[] = {{0, false},    {979, false}, {980, true},  {1009, true}, {1010, false},
               {1039, false}, {1040, true}, {1069, true}, {1070, false}};
  // The roll stops at t=920, and the prompt appears 60 updates later, at 980. It then stays on for
  // 30 updates and off for 30, so t=1010 hides it and t=1040 shows it again.
  for (const auto& tc : cases)
    EXPECT_EQ(LayOutCreditsRoll(tc.t, {}, "").ShowPrompt, tc.shown) << "t=" << tc.t;
}

// The shipped credits stay on screen at every resolution: titles end at 460
// units and names start at 490, in size class 1; and every translation keeps
// the English rows and spacers, so the roll has one length.
TEST(CreditsRollTest, ShippedCreditsFitAndMatchAcrossLanguages) {
  // Splits on every newline and keeps empty pieces, so "" yields one empty line and "a\n" yields
  // "a" and "".
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
  };
  // Marks each spacer row, so comparing shapes compares where the spacers fall and how many rows
  // there are, not the text.
  auto shape = [](const std::vector<util::Staff>& rows) {
    std::vector<bool> spacers;
    for (const auto& r : rows) spacers.push_back(r.Title.empty() && r.Name.empty());
    return spacers;
  };
  auto english = util::LoadStaffs("en");
  ASSERT_TRUE(english) << english.error().Text();
  // English is checked against itself too, so its own lines must also fit.
  for (const char* lang : {"en", "ja", "zh-cn", "zh-tw"}) {
    auto staffs = util::LoadStaffs(lang);
    ASSERT_TRUE(staffs) << lang << ": " << staffs.error().Text();
    EXPECT_EQ(shape(*staffs), shape(*english)) << lang;
    for (const char* res : {"1280x720", "1920x1080", "2560x1440"}) {
      useResolution(res);
      const double w = settings::Width(res);
      const CreditsRoll r = LayOutCreditsRoll(0, *staffs, "");
      // A line's width in pixels is its StringWidth times this factor; titles are checked against
      // TitleRight as if they started at x=0, and names must end within the screen's width.
      const int glyph = 6 * util::fontutil::Scale(1);
      for (const auto& row : *staffs) {
        for (const auto& l : lines(row.Title))
          EXPECT_LE(util::fontutil::StringWidth(l) * glyph, r.TitleRight) << lang << " " << res << ": " << l;
        for (const auto& l : lines(row.Name))
          EXPECT_LE(r.NameLeft + util::fontutil::StringWidth(l) * glyph, w) << lang << " " << res << ": " << l;
      }
    }
  }
}

class DemoEndDrawerTest : public ::testing::Test {
 protected:
  // The UI text is reset and loaded before the drawer is built, so the drawer and the confirm
  // dialog see these strings. The credits file has two rows: a one-line row, and a quoted row
  // whose title and name each break over two lines.
  void SetUp() override {
    dir.ShippedImages();
    dir.Text("scripts/prod/en/ui.csv",
             "demoend,msg,Thanks\ndemoend,click_to_restart,Click\n"
             "confirm,save-demo_head,Save?\nconfirm,save-demo_yes,Yes\nconfirm,save-demo_no,No\n");
    dir.Text("scripts/prod/en/staffs.csv", "AA,B\n\"AA\nAA\",\"B\nB\"\n");
    useResolution("1920x1080");
    settings::Current.Lang = "en";
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
    auto built = game::drawer::NewDemoEnd("en");
    ASSERT_TRUE(built) << built.error().Text();
    drawer.emplace(std::move(*built));
  }
  void TearDown() override {
    util::ResetUIText();
  }

  // The pictures drawn, by their size: the logo is 460x160, the thank-you
  // picture 960x300.
  std::vector<testsupport::RecordingScreen::ImageCall> pictures() {
    // The recording is cleared before each draw, so only this draw's calls are counted.
    screen.Clear({});
    drawer->Draw(screen);
    std::vector<testsupport::RecordingScreen::ImageCall> out;
    for (const auto& c : screen.images)
      if ((c.src.w == 460 && c.src.h == 160) || (c.src.w == 960 && c.src.h == 300)) out.push_back(c);
    return out;
  }

  testsupport::MountedDir dir;
  // Optional because the drawer can only be built in SetUp, from the result of NewDemoEnd.
  std::optional<game::drawer::DemoEnd> drawer;
  testsupport::RecordingScreen screen;
};

TEST_F(DemoEndDrawerTest, RollDrawsLogoRowsPictureAndLogoAgain) {
  game::state::DemoEnd s;
  s.isLoaded = true;
  ASSERT_TRUE(drawer->Update(s, testsupport::FrameOf({})));
  // The two rows come from the CSV written in SetUp, not from the shipped credits.
  ASSERT_EQ(drawer->Staffs().size(), 2u);
  auto r = LayOutCreditsRoll(0, drawer->Staffs(), "Thanks");
  auto p = pictures();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].src.w, 460);
  EXPECT_DOUBLE_EQ(p[0].opts.geo.tx, 730);
  EXPECT_DOUBLE_EQ(p[0].opts.geo.ty, 60);
  EXPECT_EQ(p[1].src.w, 960);
  EXPECT_DOUBLE_EQ(p[1].opts.geo.sx, 2);
  EXPECT_DOUBLE_EQ(p[1].opts.geo.tx, 0);
  EXPECT_DOUBLE_EQ(p[1].opts.geo.ty, r.ThankYouTop);
  // The picture's top is 300 plus the two rows (68 and 128 pixels) plus the 136-pixel gap after
  // the rows.
  EXPECT_DOUBLE_EQ(p[1].opts.geo.ty, 300 + 68 + 128 + 136);
  EXPECT_EQ(p[2].src.w, 460);
  EXPECT_DOUBLE_EQ(p[2].opts.geo.tx, r.EndLogoX);
  EXPECT_DOUBLE_EQ(p[2].opts.geo.ty, r.EndLogoY);

  // The second row: titles end left of 460 units with lines 16 native
  // pixels apart (48 here), names start at 490 units with the class's 20 (60).
  std::set<double> titleLines, nameLines;
  for (const auto& c : screen.images) {
    double y = c.opts.geo.ty;
    // Skips the logos and the picture, and keeps only draws whose top falls inside the second
    // row's 128-pixel band.
    if (c.src.w == 460 || c.src.w == 960 || y < r.RowTops[1] || y >= r.RowTops[1] + 128) continue;
    // Draws that start left of the title edge count as title glyphs, and every other draw in the
    // band counts as a name glyph.
    if (c.opts.geo.tx < r.TitleRight) {
      EXPECT_LE(c.opts.geo.tx + c.src.w * c.opts.geo.sx, r.TitleRight);
      titleLines.insert(y);
    } else {
      EXPECT_GE(c.opts.geo.tx, r.NameLeft);
      nameLines.insert(y);
    }
  }
  ASSERT_EQ(titleLines.size(), 2u);
  ASSERT_EQ(nameLines.size(), 2u);
  // Both of the row's lines are drawn, so the first and last distinct tops are one line apart.
  EXPECT_DOUBLE_EQ(*titleLines.rbegin() - *titleLines.begin(), 48);
  EXPECT_DOUBLE_EQ(*nameLines.rbegin() - *nameLines.begin(), 60);
}

TEST_F(DemoEndDrawerTest, OfferAndMenuHideTheRoll) {
  game::state::DemoEnd s;
  s.isLoaded = true;
  // The save offer is a pending confirm; while it shows, no menu drawer exists and no logo or
  // picture is drawn.
  s.Confirm = game::confirmstate::NewConfirm("save-demo");
  ASSERT_TRUE(drawer->Update(s, testsupport::FrameOf({})));
  ASSERT_TRUE(drawer->ConfirmDrawer());
  EXPECT_EQ(drawer->ConfirmDrawer()->Head(), "Save?");
  EXPECT_FALSE(drawer->MenuDrawer());
  EXPECT_TRUE(pictures().empty());
  EXPECT_EQ(screen.fills.size(), 1u);  // the dimmed screen of the dialog

  // Dropping the confirm and opening the save menu swaps which overlay drawer exists.
  s.Confirm.reset();
  s.Menu.Mode = game::menustate::MenuMode::Save;
  ASSERT_TRUE(drawer->Update(s, testsupport::FrameOf({})));
  EXPECT_FALSE(drawer->ConfirmDrawer());
  ASSERT_TRUE(drawer->MenuDrawer());
  EXPECT_TRUE(pictures().empty());
  EXPECT_FALSE(screen.images.empty());  // the panel

  // With the menu closed again, the roll's logo, picture and end logo come back.
  s.Menu.Mode = game::menustate::MenuMode::Closed;
  ASSERT_TRUE(drawer->Update(s, testsupport::FrameOf({})));
  EXPECT_FALSE(drawer->MenuDrawer());
  EXPECT_EQ(pictures().size(), 3u);
}

}  // namespace
