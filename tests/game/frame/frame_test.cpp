// An update reads the input and the settings of the frame it is given and
// nothing else: states updated side by side in one process, each with its own
// frame, never see each other's.
#include "game/frame/frame.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/state/intro/intro.h"
#include "game/state/preface/preface.h"
#include "support/input.h"
#include "support/support.h"

namespace {

TEST(FrameTest, StatesSideBySideSeeOnlyTheirOwnFrame) {
  testsupport::ScratchDir dir;  // no slot files
  // The store says something else again: states must not read it.
  game::settings::Current = game::settings::getDefaultSettings();
  game::settings::Current.Lang = "zh-cn";
  game::settings::Settings english = game::settings::getDefaultSettings(), japanese = english;
  english.Lang = "en";
  japanese.Lang = "ja";

  const platform::InputSnapshot click = testsupport::Release(5, 5), idle = testsupport::At(5, 5);
  game::state::Preface clicked, waiting;
  game::state::Intro inEnglish, inJapanese;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(clicked.Update(testsupport::FrameOf(click, english)));
    ASSERT_TRUE(waiting.Update(testsupport::FrameOf(idle, japanese)));
    ASSERT_TRUE(inEnglish.Update(testsupport::FrameOf(idle, english)));
    ASSERT_TRUE(inJapanese.Update(testsupport::FrameOf(click, japanese)));
  }
  EXPECT_TRUE(clicked.IsSceneOver);  // warning, first logo, second logo
  EXPECT_EQ(waiting.Step, game::state::kStepWarning);
  EXPECT_FALSE(waiting.IsSceneOver);
  EXPECT_EQ(inEnglish.TicksPerLetter(), 2);
  EXPECT_EQ(inJapanese.TicksPerLetter(), 4);
}

}  // namespace
