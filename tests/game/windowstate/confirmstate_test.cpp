/*
 * Tests the yes/no confirmation dialog's state. An answer comes from a mouse release, judged by
 * where it lands, or from keys that move a focus ring and activate it. Each case builds a fresh
 * dialog with NewConfirm and feeds it one input snapshot per Update through FrameOf, then reads
 * Value, which stays empty until the dialog is answered. A new dialog never answers on its first
 * update, so most cases spend one update before the input under test.
 */
#include "game/windowstate/confirmstate/confirmstate.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/layout/window/window.h"
#include "platform/input.h"
#include "support/input.h"

namespace {

using game::confirmstate::Confirm;
using game::confirmstate::kDialogBox;
using game::layout::Box;
using testsupport::At;
using testsupport::Release;

// The answer buttons' boxes come from the layout itself, so the positions below move with it if
// the layout changes.
const Box kYes = game::layout::ConfirmOptions().at("yes");
const Box kNo = game::layout::ConfirmOptions().at("no");
// A point of the 960-unit grid.
Box point(int x, int y) { return {x, y, x, y}; }
// Between the two buttons, on their middle line.
const Box kBetween = point((kYes.Right + kNo.Left) / 2, kYes.Cy());
// Inside the dialog's frame, above the buttons.
const int kAboveButtons = (kDialogBox.Top + kYes.Top) / 2;

class ConfirmTest : public ::testing::Test {
 protected:
  // Settings are global, so the resolution is set before every test and no case depends on one
  // left by an earlier test.
  void SetUp() override { game::settings::Current.Resolution = "1920x1080"; }
};

// The same release snapshot is fed twice: ignored on the first update, it answers "yes" on the
// second, so only the update count makes the difference.
TEST_F(ConfirmTest, FirstUpdateReleaseIsNoAnswerEvenOnAButton) {
  platform::InputSnapshot in;
  auto c = game::confirmstate::NewConfirm("newgame");
  in = Release(kYes);
  c.Update(testsupport::FrameOf(in));
  EXPECT_EQ(c.Value, "");
  c.Update(testsupport::FrameOf(in));
  EXPECT_EQ(c.Value, "yes");
}

TEST_F(ConfirmTest, AnswersOnReleaseByPlace) {
  platform::InputSnapshot in;
  // A release outside the dialog box answers "no", even one unit past its right edge. A release
  // inside the box but on neither button leaves Value empty. The case at the button's top-left
  // corner shows that edge counts as on the button.
  struct Case {
    const char* name;
    Box where;
    const char* want;
  } cases[] = {
      {"yes button", kYes, "yes"},
      {"no button", kNo, "no"},
      {"yes button's edge", point(kYes.Left, kYes.Top), "yes"},
      {"outside the box", point(kDialogBox.Left / 2, kDialogBox.Top / 2), "no"},
      {"just outside the box", point(kDialogBox.Right + 1, kAboveButtons), "no"},
      {"between the buttons", kBetween, ""},
      {"box frame above the buttons", point(kBetween.Cx(), kAboveButtons), ""},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Each case has its own dialog, and its first update is spent with the cursor at the origin
    // and nothing released, so the release that follows can answer.
    auto c = game::confirmstate::NewConfirm("exit-title");
    in = At(0, 0);
    c.Update(testsupport::FrameOf(in));
    in = Release(tc.where);
    c.Update(testsupport::FrameOf(in));
    EXPECT_EQ(c.Value, tc.want);
  }
}

// A press on yes, then moving away without a release, leaves Value empty: only a release answers.
TEST_F(ConfirmTest, PressWithoutReleaseIsNoAnswer) {
  platform::InputSnapshot in;
  auto c = game::confirmstate::NewConfirm("newgame");
  c.Update(testsupport::FrameOf(in));
  in = testsupport::Press(kYes);
  c.Update(testsupport::FrameOf(in));
  in = At(point(100, 100));
  c.Update(testsupport::FrameOf(in));
  EXPECT_EQ(c.Value, "");
}

TEST_F(ConfirmTest, HoveredOption) {
  platform::InputSnapshot in;
  in = At(kYes);
  EXPECT_EQ(game::confirmstate::GetHoveredConfirmOption(in), "yes");
  in = At(point(kNo.Right - 35, kNo.Bottom - 5));
  EXPECT_EQ(game::confirmstate::GetHoveredConfirmOption(in), "no");
  in = At(kBetween);
  EXPECT_EQ(game::confirmstate::GetHoveredConfirmOption(in), "");
}

TEST_F(ConfirmTest, Keys) {
  using platform::Key;
  // Return answers nothing until Tab or an arrow has put the ring on a button. Tab puts it on yes,
  // two Rights end on no, and Left cannot go past yes.
  struct Case {
    const char* name;
    std::vector<Key> keys;  // one an update, after the dialog's first update
    const char* want;
  } cases[] = {
      {"Esc answers no", {Key::Escape}, "no"},
      {"Return with no ring answers nothing", {Key::Enter}, ""},
      {"the first button", {Key::Tab, Key::Enter}, "yes"},
      {"the arrows", {Key::Right, Key::Right, Key::Enter}, "no"},
      {"no further right", {Key::Left, Key::Left, Key::Enter}, "yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = game::confirmstate::NewConfirm("newgame");
    // Escape would answer "no" after the first update; here it is the first update, and the assert
    // checks that it is ignored.
    d.Update(testsupport::FrameOf(testsupport::Key(Key::Escape)));  // the first update takes no key
    ASSERT_EQ(d.Value, "");
    for (Key k : c.keys) {
      d.Update(testsupport::FrameOf(testsupport::Key(k)));
    }
    EXPECT_EQ(d.Value, c.want);
  }
}

}  // namespace
