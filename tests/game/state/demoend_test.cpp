// The demo end's state: the save offer, the menu's save page, and the roll
// with and without a held key.
#include "game/state/demoend/demoend.h"

#include <optional>

#include <gtest/gtest.h>

#include "game/savedata/savedata.h"
#include "game/settings/settings.h"
#include "game/layout/window/window.h"
#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

namespace {

using game::layout::Box;
using game::state::DemoEnd;

Box option(const char* name) { return game::layout::ConfirmOptions().at(name); }
Box slotRow(int j) { return game::layout::MenuSlots()[j]; }

enum class Hold { None, Left, Z, Enter };

class DemoEndStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
    game::settings::Current.Lang = "en";
  }

  // One update with the cursor on the centre of `where`.
  void step(const Box& where = {}, bool released = false, Hold hold = Hold::None) {
    auto in = released ? testsupport::Release(where) : testsupport::At(where);
    if (hold == Hold::Left) in.left.duration = 5;
    if (hold == Hold::Z) in = testsupport::Key(platform::Key::Z, 5, in);
    if (hold == Hold::Enter) in = testsupport::Key(platform::Key::Enter, 1, in);
    ASSERT_TRUE(s->Update(testsupport::FrameOf(in)));
  }
  // The offer's first update has passed; this answers it.
  void answer(const char* option) {
    step(game::layout::ConfirmOptions().at(option), true);
  }

  testsupport::ScratchDir dir;
  std::optional<DemoEnd> s{std::in_place};
};

TEST_F(DemoEndStateTest, OfferOpensFirstAndIgnoresTheClickOfItsFirstUpdate) {
  step(option("yes"), true);  // a release on "yes" in the very first update
  ASSERT_TRUE(s->Confirm);
  EXPECT_EQ(s->Confirm->ID, "save-demo");
  EXPECT_EQ(s->Confirm->Value, "");
  EXPECT_FALSE(s->IsRolling());
  step(option("yes"), false, Hold::Left);  // holding while the offer is open runs nothing
  EXPECT_EQ(s->Tick.Elapsed(), 0);
}

TEST_F(DemoEndStateTest, NoStartsTheRollAtOnce) {
  step();
  answer("no");
  EXPECT_FALSE(s->Confirm);
  EXPECT_EQ(s->Menu.Mode, game::menustate::MenuMode::Closed);
  EXPECT_EQ(s->Tick.Elapsed(), 0);  // nothing else in the answering update
  step();
  EXPECT_EQ(s->Tick.Elapsed(), 1);
}

TEST_F(DemoEndStateTest, YesShowsTheSavePageUntilTheMenuCloses) {
  game::savedata::Data used;
  ASSERT_TRUE(used.Save(1));
  step();
  answer("yes");
  EXPECT_FALSE(s->Confirm);
  EXPECT_EQ(s->Menu.Mode, game::menustate::MenuMode::Save);
  step(slotRow(0));  // the window's first update reads the slots
  ASSERT_TRUE(s->Menu.Slots);
  EXPECT_EQ(s->Menu.Slots->count(1), 1u);
  for (int i = 0; i < 40; ++i) step(slotRow(0), false, Hold::Left);
  EXPECT_EQ(s->Tick.Elapsed(), 0);
  // An empty slot is saved into at once; a used one asks before it is overwritten.
  step(slotRow(1), true);
  EXPECT_EQ(s->Menu.SaveSlot, 2);
  s->Menu.SaveSlot = 0;
  step(slotRow(0), true);
  EXPECT_EQ(s->Menu.SaveSlot, 0);
  ASSERT_TRUE(s->Menu.Confirm);
  EXPECT_EQ(s->Menu.Confirm->ID, "overwrite-save");
  step(slotRow(0));
  step(option("no"), true);  // "no": back on the page
  EXPECT_FALSE(s->Menu.Confirm);
  step({10, 10, 10, 10}, true);  // outside the panel
  EXPECT_EQ(s->Menu.Mode, game::menustate::MenuMode::Closed);
  EXPECT_EQ(s->Tick.Elapsed(), 0);
  step();
  EXPECT_EQ(s->Tick.Elapsed(), 1);
}

TEST_F(DemoEndStateTest, HeldKeyRunsTheRollThreeTimesAsFastAndEndsItOnceItReachedTheEnd) {
  struct Case {
    const char* name;
    Hold hold;
  } cases[] = {{"left button", Hold::Left}, {"Z", Hold::Z}, {"Enter", Hold::Enter}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    s.emplace();
    step();
    answer("no");
    int updates = 0;
    while (s->Tick.Elapsed() < DemoEnd::kRollEnd) {
      step({}, false, tc.hold);
      ++updates;
      ASSERT_FALSE(s->IsSceneOver);
    }
    EXPECT_EQ(updates, 327);
    EXPECT_EQ(s->Tick.Elapsed(), 981);
    step({}, false, tc.hold);
    EXPECT_TRUE(s->IsSceneOver);
  }
}

TEST_F(DemoEndStateTest, WithoutAKeyTheRollWaitsAtItsEndForOne) {
  step();
  answer("no");
  for (int i = 0; i < 2000; ++i) step({}, i % 7 == 0);  // releases alone are not a hold
  EXPECT_EQ(s->Tick.Elapsed(), 2000);
  EXPECT_FALSE(s->IsSceneOver);
  step({}, false, Hold::Left);
  EXPECT_TRUE(s->IsSceneOver);
}

TEST_F(DemoEndStateTest, HoldingBeforeTheEndDoesNotEndIt) {
  step();
  answer("no");
  for (int i = 0; i < 979; ++i) step();
  ASSERT_EQ(s->Tick.Elapsed(), 979);
  step({}, false, Hold::Z);  // below 980: faster, not over
  EXPECT_EQ(s->Tick.Elapsed(), 982);
  EXPECT_FALSE(s->IsSceneOver);
}

}  // namespace
