// The gift windows of the day screen: where the item popup opens and what it
// says, the confirmation's texts and colours, the result, and texts that
// live only as long as their pick status.
#include "game/drawer/day/gift.h"

#include <gtest/gtest.h>

#include "day_hud_fixture.h"

namespace dayhud {
namespace {

using game::drawer::day::Gift;
using game::drawer::day::NewGift;

const Color kAlarm = Color::RGBA8(255, 20, 30, 0);
const Color kOptionGrey = Color::RGBA8(200, 200, 200, 255);

// Moko's figure (330, 226, 390, 302) and the peanuts (250, 310, 320, 360), at 1920x1080.
constexpr int kMokoX = 720, kMokoY = 528;
constexpr int kPeanutsX = 510, kPeanutsY = 630;
constexpr int kYesX = 600, kYesY = 540;
constexpr int kNoX = 1320, kNoY = 540;

const char* kPickScript =
    "skit,3\nm,x\npick\nm,Give something to someone.\nlabel,3,other,other\nm,Thanks.\n";

class GiftTest : public DayHudTest {
 protected:
  Day picking(int mokoAppeal = 30) {
    auto data = newData();
    (*data.Survivors)[1].Appeal = mokoAppeal;
    auto d = load(kPickScript, data);
    startDay(d);
    clickTo(d, "Give something to someone.");
    EXPECT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
    return d;
  }
  static void dropPeanutsOnMoko(Day& d) {
    step(d, 1, at(kPeanutsX, kPeanutsY));
    step(d, 1, Press(kPeanutsX, kPeanutsY));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Dragging);
    step(d, 3, Held(kMokoX, kMokoY));
    step(d, 1, release(kMokoX, kMokoY));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirming);
  }
  Gift gift() {
    auto g = NewGift();
    EXPECT_TRUE(g) << (g ? "" : g.error().Text());
    return std::move(*g);
  }
  static Color faceColor(const std::string& id) { return game::resource::GetFace(id).Color.ToColor(); }
  static std::vector<std::pair<std::string, Color>> pieces(const util::fontutil::MulticolorText& m) {
    std::vector<std::pair<std::string, Color>> out;
    for (const auto& c : m.Colortexts) out.emplace_back(c.Text, c.Color);
    return out;
  }
};

TEST_F(GiftTest, PopupOpensTowardsTheMiddleWithoutCrossingIt) {
  struct Case {
    Res res;
    game::layout::Box item;
    int left;
  };
  for (const Case& c : {Case{k1920, {100, 300, 200, 360}, 440},   // right of the item
                        Case{k1920, {400, 300, 470, 350}, 960},   // stops at the middle
                        Case{k1920, {460, 300, 500, 350}, 960},   // centre 480: still right
                        Case{k1920, {462, 300, 500, 350}, 80},    // centre 481: left, ends at the middle
                        Case{k1920, {850, 150, 940, 250}, 780},   // left of the item
                        Case{k1280, {100, 300, 200, 360}, 293},
                        Case{k1280, {850, 150, 940, 250}, 519}}) {
    resolution(c.res);
    const int left = Gift::PopupLeftX(c.item);
    EXPECT_EQ(left, c.left) << c.res.name << " " << c.item.Left;
    const int width = static_cast<int>(c.res.w * 440 / 960.0 + 0.5);
    // Opening right it starts no further right than the middle; opening
    // left it ends no further left than the middle.
    if ((c.item.Left + c.item.Right) / 2 < 481)
      EXPECT_LE(left, c.res.w / 2) << c.res.name;
    else
      EXPECT_GE(left + width, c.res.w / 2 - 1) << c.res.name;
  }
}

TEST_F(GiftTest, PopupTextsTagDescriptionAndQuotes) {
  auto d = picking();
  auto g = gift();
  // The peanuts (+25): name, tag, two rows of description, then the quote of
  // Taki and Moko, both present.
  RecordingScreen screen(1920, 1080);
  g.DrawPopup(screen, d, "peanuts", 5);
  ASSERT_FALSE(screen.images.empty());
  EXPECT_NEAR(screen.images[0].opts.geo.tx, 680, 0.01);  // the panel moves with the quake
  EXPECT_NEAR(screen.images[0].opts.geo.ty, 136 + 5, 0.01);
  EXPECT_NEAR(screen.images[1].opts.geo.tx, 720, 0.01);  // "Peanut" does not
  EXPECT_NEAR(screen.images[1].opts.geo.ty, 176, 0.01);
  auto tag = colored(screen, kAlarm);
  ASSERT_EQ(tag.size(), 11u);  // "(Appeal +25)" without its blank
  EXPECT_NEAR(tag[0].opts.geo.tx, 720 + 6 * 3 * 6 + 36, 0.01);
  EXPECT_NEAR(tag[0].opts.geo.ty, 176, 0.01);
  auto taki = colored(screen, faceColor("taki"));
  ASSERT_EQ(taki.size(), 5u);  // "Taki:"
  EXPECT_NEAR(taki[0].opts.geo.tx, 720, 0.01);
  EXPECT_NEAR(taki[0].opts.geo.ty, 176 + 2 * 60 + 3 * 60, 0.01);
  auto moko = colored(screen, faceColor("moko"));
  ASSERT_EQ(moko.size(), 5u);
  EXPECT_NEAR(moko[0].opts.geo.ty, 476 + 60, 0.01);

  // Without Taki the second quote (Rin's) is the one shown; the cup has no tag.
  d.Cast.Survivors[3].IsPresent = false;
  RecordingScreen cup(1920, 1080);
  g.DrawPopup(cup, d, "cup", 0);
  EXPECT_NEAR(cup.images[0].opts.geo.tx, 780, 0.01);
  EXPECT_TRUE(colored(cup, kAlarm).empty());
  EXPECT_EQ(colored(cup, faceColor("moko")).size(), 5u);  // the cup's first quote is Moko's alone
  RecordingScreen peanuts(1920, 1080);
  g.DrawPopup(peanuts, d, "peanuts", 0);
  EXPECT_TRUE(colored(peanuts, faceColor("taki")).empty());
  EXPECT_EQ(colored(peanuts, faceColor("rin")).size(), 4u);  // "Rin:"

  // Nothing without an item under the cursor or outside the choosing status.
  RecordingScreen none(1920, 1080);
  g.DrawPopup(none, d, "", 0);
  auto dragging = d;
  dragging.Gift.Pick.SelectedItem = "peanuts";
  g.DrawPopup(none, dragging, "peanuts", 0);
  EXPECT_TRUE(none.images.empty());
}

TEST_F(GiftTest, ConfirmationNewAppealColourAndLifetime) {
  const auto white = Color::White();
  struct Case {
    int appeal;
    std::string original, now;
    Color color;
  };
  for (const Case& c : {Case{30, "30", "55", kAlarm}, Case{10, "10", "35", white}}) {
    auto d = picking(c.appeal);
    auto g = gift();
    dropPeanutsOnMoko(d);
    ASSERT_TRUE(g.Update(d, thisUpdate()));
    EXPECT_EQ(pieces(g.ConfirmHead()),
              (std::vector<std::pair<std::string, Color>>{
                  {"Give Peanut to ", white}, {"Moko", faceColor("moko")}, {"?", white}}));
    EXPECT_EQ(pieces(g.ConfirmSub()), (std::vector<std::pair<std::string, Color>>{
                                          {"Appeal: " + c.original + " → ", white}, {c.now, c.color}, {" (+25)", white}}));
    // Drawn: the alarm digits only when the new appeal reaches 50.
    in = at(kYesX, kYesY);
    g.Take(thisUpdate());
    RecordingScreen screen(1920, 1080);
    g.Draw(screen, d);
    EXPECT_EQ(colored(screen, kAlarm).size(), c.color == kAlarm ? 2u : 0u);
    ASSERT_FALSE(screen.images.empty());
    EXPECT_NEAR(screen.images[0].opts.geo.tx, 400, 0.01);  // the window
    EXPECT_NEAR(screen.images[0].opts.geo.ty, 260, 0.01);
    EXPECT_EQ(colored(screen, kOptionGrey).size(), 4u);  // "Keep", not hovered

    step(d, 1, Press(kNoX, kNoY));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
    ASSERT_TRUE(g.Update(d, thisUpdate()));
    EXPECT_TRUE(g.ConfirmHead().Colortexts.empty());
    EXPECT_TRUE(g.ConfirmSub().Colortexts.empty());
  }
}

TEST_F(GiftTest, ConfirmationButtonsAtBothResolutions) {
  for (const Res& r : {k1920, k1280}) {
    resolution(r);
    auto d = picking();
    auto g = gift();
    resolution(k1920);  // the drop is played at 1920x1080
    dropPeanutsOnMoko(d);
    resolution(r);
    ASSERT_TRUE(g.Update(d, thisUpdate()));
    const double s = r.w / 960.0;
    // The cursor on "no" (585, 245, 735, 295).
    in = at(static_cast<int>(660 * s), static_cast<int>(270 * s));
    g.Take(thisUpdate());
    ASSERT_EQ(d.GetHoveredConfirmOption(in), "no");
    RecordingScreen screen(r.w, r.h);
    g.Draw(screen, d);
    auto grey = colored(screen, kOptionGrey);
    ASSERT_EQ(grey.size(), 4u) << r.name;  // "Give"
    // Centred on (300, 270): four glyphs of 6 native pixels at size class 1.
    const int scale = r.w == 1920 ? 3 : 2;
    EXPECT_NEAR(grey[0].opts.geo.tx, 300 * s - 2 * 6 * scale, 0.01) << r.name;
    EXPECT_NEAR(screen.images[0].opts.geo.tx, (r.w - 560 * s) / 2, 0.01) << r.name;
    EXPECT_NEAR(screen.images[0].opts.geo.ty, 130 * s, 0.01) << r.name;
  }
}

TEST_F(GiftTest, ResultTextBuiltOncePerStatus) {
  auto d = picking();
  auto g = gift();
  dropPeanutsOnMoko(d);
  step(d, 1, Press(kYesX, kYesY));
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirmed);
  ASSERT_TRUE(g.Update(d, thisUpdate()));
  const auto white = Color::White();
  EXPECT_EQ(pieces(g.Result()), (std::vector<std::pair<std::string, Color>>{
                                    {"You gave Peanut to ", white}, {"Moko", faceColor("moko")}, {".", white}}));
  EXPECT_TRUE(g.ConfirmHead().Colortexts.empty());
  RecordingScreen screen(1920, 1080);
  g.Draw(screen, d);
  ASSERT_FALSE(screen.images.empty());
  EXPECT_NEAR(screen.images[0].opts.geo.tx, 400, 0.01);
  EXPECT_NEAR(screen.images[0].opts.geo.ty, 356, 0.01);
  // The text is centred on (960, 456).
  const auto& first = screen.images[1];
  const auto& last = screen.images.back();
  EXPECT_NEAR((first.opts.geo.tx + last.opts.geo.tx + last.src.w * last.opts.geo.sx) / 2, 960, 6);
  EXPECT_NEAR(first.opts.geo.ty + first.src.h * first.opts.geo.sy / 2, 456, 8);

  step(d, 45);
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::None);
  ASSERT_TRUE(g.Update(d, thisUpdate()));
  EXPECT_TRUE(g.Result().Colortexts.empty());
}

// A template without the face placeholder is shown as it is.
TEST_F(GiftTest, TemplateWithoutTheFacePlaceholder) {
  auto d = picking();
  auto g = gift();
  dropPeanutsOnMoko(d);
  step(d, 1, Press(kYesX, kYesY));
  tree->Text("scripts/prod/en/ui.csv", "result,msg,Given.\n");
  ASSERT_TRUE(util::LoadUIText("en"));
  auto st = g.Update(d, thisUpdate());
  tree->ShippedUIText("en");
  ASSERT_TRUE(util::LoadUIText("en"));
  ASSERT_TRUE(st);
  EXPECT_EQ(pieces(g.Result()), (std::vector<std::pair<std::string, Color>>{{"Given.", Color::White()}}));
}

}  // namespace
}  // namespace dayhud
