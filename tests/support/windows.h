#pragma once
// Drawer tests of the menu window and the confirmation dialog: the minimal
// demo with the shipped art and English UI texts, at 1920x1080.
#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"

namespace testsupport {

class WindowDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.MinimalDemo("en");
    dir.ShippedArt();
    dir.ShippedUIText("en");
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
    game::settings::Current.Lang = "en";
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText("en"));
  }
  void TearDown() override { util::ResetUIText(); }

  // The update's frame: no input, the settings set up above.
  game::frame::Frame frame() const { return FrameOf(in); }

  MountedDir dir;  // also the working folder (slots, settings)
  platform::InputSnapshot in;
};

}  // namespace testsupport
