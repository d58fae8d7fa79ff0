// Once their texts are laid out, the footer, header and gift windows update
// and draw without allocating: a line waiting for the click, the history
// window, the item popup, the gift confirmation and its result. Every
// operator new of this program is counted.
#include "../../../bench/alloc_counter.h"

#include <gtest/gtest.h>

#include "day_hud_fixture.h"
#include "game/drawer/day/footer.h"
#include "game/drawer/day/gift.h"
#include "game/drawer/day/header.h"

namespace dayhud {
namespace {

namespace dd = game::drawer::day;

// Draws nowhere, records nothing.
class NullScreen : public platform::Screen {
 public:
  int Width() const override { return 1920; }
  int Height() const override { return 1080; }
  void Clear(Color) override {}
  void DrawImage(const platform::Image&, const platform::DrawOptions&) override { ++calls; }
  void FillRect(double, double, double, double, Color) override { ++calls; }
  void DebugPrint(const std::string&, int, int) override {}
  std::uint32_t ReadPixel(int, int) override { return 0; }
  util::Status SavePNG(const std::string&) override { return {}; }
  long long calls = 0;
};

class AllocTest : public DayHudTest {
 protected:
  void SetUp() override {
    auto h = dd::NewHeader();
    auto f = dd::NewFooter();
    auto g = dd::NewGift();
    ASSERT_TRUE(h && f && g);
    header_.emplace(std::move(*h));
    footer_.emplace(std::move(*f));
    gift_.emplace(std::move(*g));
  }
  // News over 50 frames after 3 to settle, with the cursor at (x, y).
  long long frames(const Day& d, int x, int y, bool backlog = false, const std::string& item = "") {
    in = at(x, y);
    header_->Take(thisUpdate());
    footer_->Take(thisUpdate());
    gift_->Take(thisUpdate());
    NullScreen screen;
    long long news = 0;
    for (int i = 0; i < 53; ++i) {
      const long long before = bench::newCalls.load();
      if (!backlog) {
        EXPECT_TRUE(header_->Update(d, ++tick_, thisUpdate()));
        EXPECT_TRUE(footer_->Update(d, thisUpdate()));
        EXPECT_TRUE(gift_->Update(d, thisUpdate()));
      }
      if (!item.empty()) gift_->DrawPopup(screen, d, item, 0);
      header_->Draw(screen, d);
      footer_->Draw(screen, d);
      gift_->Draw(screen, d);
      if (backlog) footer_->DrawBacklog(screen, d);
      if (i >= 3) news += bench::newCalls.load() - before;
    }
    EXPECT_GT(screen.calls, 0);
    return news;
  }

  std::optional<dd::Header> header_;
  std::optional<dd::Footer> footer_;
  std::optional<dd::Gift> gift_;
  int tick_ = 0;
};

TEST_F(AllocTest, SteadyFramesAllocateNothing) {
  auto data = newData();
  data.KnownCharacters = std::vector<std::string>{"rin", "moko"};
  auto d = load("skit,3\nm,It is morning.\nrin,Morning all.\nmoko,Not a wink.\npick\nm,Give something.\n"
                "label,3,other,other\nm,Thanks.\n",
                data);
  startDay(d);
  clickTo(d, "Not a wink.");
  EXPECT_EQ(frames(d, kX, kY), 0) << "a shown line";
  EXPECT_EQ(frames(d, 1740, 30), 0) << "a header button hovered";
  EXPECT_EQ(frames(d, 1860, 960), 0) << "an icon hovered";
  // Digits already drawn (a glyph's first drawing rasterises it once).
  d.Cast.Survivors[1].Appeal = 34;
  EXPECT_EQ(frames(d, kX, kY), 0) << "counters stepping";
  EXPECT_EQ(header_->Displayed("moko")->Appeal, 34);
  auto history = d;
  history.Dialogue.IsHistoryOpen = true;
  EXPECT_EQ(frames(history, 1600, 1010, true), 0) << "the history window";
  clickTo(d, "Give something.");
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
  EXPECT_EQ(frames(d, 510, 630, false, "peanuts"), 0) << "the popup";
  step(d, 1, at(510, 630));
  step(d, 1, Press(510, 630));
  step(d, 3, Held(720, 528));
  step(d, 1, release(720, 528));
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirming);
  EXPECT_EQ(frames(d, 600, 540), 0) << "the confirmation";
  step(d, 1, Press(600, 540));
  ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirmed);
  EXPECT_EQ(frames(d, kX, kY), 0) << "the result";
}

}  // namespace
}  // namespace dayhud
