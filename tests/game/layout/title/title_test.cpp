// The front end's fixed boxes; the command boxes, which follow the texts,
// are tested with the title scene.
#include "game/layout/title/title.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"

namespace game::layout::title {
namespace {

class TitleLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current.Resolution = ""; }
  void Use(const std::string& r) { settings::Current.Resolution = r; }
};

TEST_F(TitleLayoutTest, GameLogo) {
  Use("1280x720");
  auto l = GameLogo(0);
  EXPECT_EQ(l.Scale, 0.5);
  EXPECT_EQ(l.Box, (IntBox{525, 40, 755, 120}));
  Use("1920x1080");
  l = GameLogo(100);
  EXPECT_EQ(l.Scale, 1);
  EXPECT_EQ(l.Box, (IntBox{730, 160, 1190, 320}));
  Use("2560x1440");
  l = GameLogo(-10);
  EXPECT_EQ(l.Box, (IntBox{1050, 70, 1510, 230}));
  Use("800x600");
  EXPECT_EQ(LogoScale(), 1);
}

TEST_F(TitleLayoutTest, LanguageButtonsAreStackedEightyUnitsApart) {
  EXPECT_EQ(LanguageBox(0), (layout::Box{405, 180, 555, 230}));
  EXPECT_EQ(LanguageBox(3), (layout::Box{405, 420, 555, 470}));
  Use("1920x1080");
  EXPECT_TRUE(LanguageBox(1).Contains(810, 520));
  EXPECT_FALSE(LanguageBox(1).Contains(809, 520));
}

}  // namespace
}  // namespace game::layout::title
