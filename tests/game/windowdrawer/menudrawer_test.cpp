/*
 * Tests the save and load menu drawer. NewMenu builds a Menu, Update takes the menu state and its
 * slots, and Draw renders to a Screen. RectScreen keeps only rectangles, so the small survivor
 * squares can be told apart from the larger rectangles by width. The fixture writes four faces
 * with distinct colours and loads English resources, resetting resources on both sides so faces
 * from other tests don't carry over.
 */
#include "game/windowdrawer/menudrawer/menudrawer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/input.h"
#include "support/support.h"
#include "support/windows.h"

namespace fs = std::filesystem;
using game::menudrawer::Menu;

namespace {

// Records the rectangles of a draw; images and text are not looked at.
struct RectScreen : platform::Screen {
  struct Rect {
    double x, y, w, h;
    platform::Color c;
    // stroke tells outlines from fills.
    bool stroke;
  };
  int Width() const override { return 1920; }
  int Height() const override { return 1080; }
  // Clearing empties the recorded rectangles.
  void Clear(platform::Color) override { rects.clear(); }
  void DrawImage(const platform::Image&, const platform::DrawOptions&) override {}
  void FillRect(double x, double y, double w, double h, platform::Color c) override { rects.push_back({x, y, w, h, c, false}); }
  void StrokeRect(double x, double y, double w, double h, double, platform::Color c) override {
    rects.push_back({x, y, w, h, c, true});
  }
  void DebugPrint(const std::string&, int, int) override {}
  std::uint32_t ReadPixel(int, int) override { return 0; }
  util::Status SavePNG(const std::string&) override { return {}; }
  std::vector<Rect> rects;
};

class MenuDrawerTest : public testsupport::WindowDrawerTest {
 protected:
  void SetUp() override {
    WindowDrawerTest::SetUp();
    // The -1 bounds fill every column the file reads. Each face gets its own colour so that every
    // square can be matched to its survivor.
    dir.Text("scripts/prod/en/faces.csv",
             "ID,Name,R,G,B,Left,Top,Right,Bottom\n"
             "rin,Rin,200,80,80,-1,-1,-1,-1\nmoko,Moko,10,200,10,-1,-1,-1,-1\n"
             "taki,Taki,10,10,200,-1,-1,-1,-1\nchio,Chio,250,250,0,-1,-1,-1,-1\n");
    game::resource::Reset();
    ASSERT_TRUE(game::resource::Load("en"));
  }
  void TearDown() override {
    game::resource::Reset();
    WindowDrawerTest::TearDown();
  }
};

TEST_F(MenuDrawerTest, SurvivorSquaresAreRightAlignedInTheFaceColours) {
  auto built = game::menudrawer::NewMenu();
  ASSERT_TRUE(built) << built.error().Text();
  game::menustate::Menu state;
  // Load mode opens the window. The default state draws nothing, as the last test shows.
  state.Mode = game::menustate::MenuMode::Load;
  game::savedata::Slot slot;
  slot.Progress = {"day", "2"};
  slot.SavedAt = {1700000000, 0, 0};
  slot.Survivors = std::vector<game::savedata::Survivor>{
      {"rin", true}, {"moko", true}, {"taki", false}, {"chio", true}};
  // Slot 1 lands in row 0 of page 1.
  state.Slots->Set(1, slot);
  ASSERT_TRUE(built->Update(state, frame()));
  RectScreen screen;
  built->Draw(screen);

  // Row 0 of page 1 at 2 px per unit: squares 20 wide, 6 apart, the last
  // ending 18 px left of the row's right edge (1280).
  std::vector<RectScreen::Rect> squares;
  for (const auto& r : screen.rects)
    if (r.w < 100) squares.push_back(r);
  ASSERT_EQ(squares.size(), 4u);
  // The spacing of 26 is a 20-wide square plus 6 of gap. Filled squares start 3 left of these x
  // values. The absent survivor's outline starts 2 left, sits 1 lower and is 19 wide.
  const int xs[] = {1164, 1190, 1216, 1242};
  const char* ids[] = {"rin", "moko", "taki", "chio"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    bool absent = k == 2;
    EXPECT_EQ(squares[k].stroke, absent);
    EXPECT_DOUBLE_EQ(squares[k].x, xs[k] - (absent ? 2 : 3));
    EXPECT_DOUBLE_EQ(squares[k].y, 222 + (absent ? 1 : 0));
    EXPECT_DOUBLE_EQ(squares[k].w, absent ? 19 : 20);
    // An absent survivor keeps its face colour as an outline.
    EXPECT_EQ(squares[k].c, game::resource::GetFace(ids[k]).Color.ToColor());
  }
}

// What a slot file holds is drawn inside its row however long it is: the
// survivors' squares stop at a few, texts are cut to their room.
TEST_F(MenuDrawerTest, TextsAndSquaresFromASlotStayInTheirRow) {
  auto built = game::menudrawer::NewMenu();
  ASSERT_TRUE(built);
  game::menustate::Menu state;
  state.Mode = game::menustate::MenuMode::Load;
  game::savedata::Slot slot;
  slot.Progress = {"day", "1"};
  slot.SavedAt = {1700000000, 0, 0};
  // A thousand survivors test the cap: only 8 squares are drawn.
  slot.Survivors = std::vector<game::savedata::Survivor>(1000, {"moko", true});
  state.Slots->Set(1, slot);
  ASSERT_TRUE(built->Update(state, frame()));
  RectScreen screen;
  built->Draw(screen);
  int squares = 0;
  for (const auto& r : screen.rects) {
    if (r.w >= 100) continue;
    ++squares;
    EXPECT_GE(r.x, 640 + 2 * 36);  // right of the slot number, inside row 0 (640..1280)
    EXPECT_LE(r.x + r.w, 1280);
  }
  EXPECT_EQ(squares, 8);

  // FitText's width is in pixels, so the text is measured in font units and scaled by Scale(0)
  // before comparing. A case with an empty want passes with either an empty result or one ending
  // in an ellipsis.
  const auto font = util::fontutil::LoadFont();
  struct Case {
    std::string text;
    double width;
    std::string want;  // empty: cut to fit with an ellipsis
  } cases[] = {
      {"Day 1 - Night", 400, "Day 1 - Night"},
      {std::string(5000, '9'), 400, ""},
      {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a", 60, "\xe3\x81\x82\xe3\x81\x84\xe2\x80\xa6"},
      {"abc", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    auto fitted = Menu::FitText(font, c.text, c.width);
    EXPECT_LE(font.Measure(fitted).first * util::fontutil::Scale(0), c.width);
    if (!c.want.empty()) {
      EXPECT_EQ(fitted, c.want);
    } else if (!fitted.empty()) {
      EXPECT_TRUE(fitted.ends_with("\xe2\x80\xa6")) << fitted;
    }
  }
}

TEST_F(MenuDrawerTest, ProgressTextAndSaveTime) {
  struct Case {
    game::savedata::Progress p;
    const char* want;
  } cases[] = {
      {{"day", "3"}, "Day 3 - Day"},
      {{"night", "1"}, "Day 1 - Night"},
      {{"demoend", ""}, "The End"},
  };
  // Texts of our own, so the shipped wording may change.
  dir.Text("scripts/prod/en/ui.csv",
           "menu,progress_format,Day ${date} - ${scene}\nmenu,scene_day,Day\n"
           "menu,scene_night,Night\nmenu,scene_demoend,The End\n");
  util::ResetUIText();
  ASSERT_TRUE(util::LoadUIText("en"));
  // The demoend scene uses its own text and ignores the date.
  for (const auto& tc : cases) EXPECT_EQ(Menu::formatMessageFromProgress(tc.p), tc.want);
  // The time in the offset it was taken in (UTC+9 here).
  EXPECT_EQ(Menu::formatSavedAt({1700000000, 0, 9 * 3600}), "2023/11/15 07:13:20");
}

TEST_F(MenuDrawerTest, ClosedWindowDrawsNothingAndConfirmationFollowsTheState) {
  auto built = game::menudrawer::NewMenu();
  ASSERT_TRUE(built);
  game::menustate::Menu state;
  ASSERT_TRUE(built->Update(state, frame()));
  RectScreen screen;
  built->Draw(screen);
  EXPECT_TRUE(screen.rects.empty());

  state.Mode = game::menustate::MenuMode::Save;
  state.Confirm = game::confirmstate::NewConfirm("overwrite-save");
  // The confirm head comes from the confirm section under the state's name plus _head.
  ASSERT_TRUE(built->Update(state, frame()));
  ASSERT_TRUE(built->ConfirmDrawer());
  EXPECT_EQ(built->ConfirmDrawer()->Head(), util::GetLocalizedText("confirm", "overwrite-save_head"));
  EXPECT_EQ(built->ConfirmDrawer()->Options().at("yes"), "Overwrite");
  state.Confirm.reset();
  // The drawer follows the state at each Update, so dropping Confirm drops the drawer.
  ASSERT_TRUE(built->Update(state, frame()));
  EXPECT_FALSE(built->ConfirmDrawer());
}

}  // namespace
