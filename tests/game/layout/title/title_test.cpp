// The front end's fixed boxes; the command boxes, which follow the texts,
// are tested with the title scene.
#include "game/layout/title/title.h"

#include <gtest/gtest.h>

#include "game/constant/constant.h"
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

// The launch menu's buttons, one per language, stand top to bottom in the
// order of the language table, on the screen, and a click picks one.
TEST_F(TitleLayoutTest, LanguageButtonsStandApartInTableOrder) {
  const int n = static_cast<int>(constant::AllLanguages.size());
  for (const char* res : {"1280x720", "1920x1080", "2560x1440"}) {
    SCOPED_TRACE(res);
    Use(res);
    for (int i = 0; i < n; ++i) {
      const auto b = LanguageBox(i);
      EXPECT_GE(b.Top.ToInt(), 0) << i;
      EXPECT_LE(b.Bottom.ToInt(), layout::ScreenHeight()) << i;
      EXPECT_TRUE(b.Contains(b.Cx().ToInt(), b.Cy().ToInt())) << i;
      if (i > 0) {
        EXPECT_LT(LanguageBox(i - 1).Bottom.ToInt(), b.Top.ToInt()) << i;
      }
    }
  }
}

}  // namespace
}  // namespace game::layout::title
