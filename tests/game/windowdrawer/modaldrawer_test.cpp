// The drawers of the embedded windows: the dialog's drawer follows its
// dialog, and the menu window and the dialog are drawn over the owner.
#include "game/windowdrawer/modaldrawer/modaldrawer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/random.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/headless/soft_screen.h"
#include "support/windows.h"
#include "support/recording_screen.h"
#include "support/support.h"

namespace fs = std::filesystem;
using game::confirmdrawer::Follow;

namespace {

class ModalDrawerTest : public testsupport::WindowDrawerTest {
 protected:

  // The pixels of the two answer buttons as a dialog drawer draws them.
  static std::vector<std::uint32_t> buttons(const game::confirmdrawer::Confirm& c) {
    platform::headless::SoftScreen screen(1920, 1080);
    c.Draw(screen);
    std::vector<std::uint32_t> out;
    for (const auto& [_, b] : game::layout::ConfirmOptions())
      for (int y = b.Top.ToInt(); y < b.Bottom.ToInt(); ++y)
        for (int x = b.Left.ToInt(); x < b.Right.ToInt(); ++x) out.push_back(screen.ReadPixel(x, y));
    return out;
  }
};

TEST_F(ModalDrawerTest, DialogDrawerFollowsItsDialog) {
  std::optional<game::confirmdrawer::Confirm> drawer;
  std::optional<game::confirmstate::Confirm> dialog;
  ASSERT_TRUE(Follow(drawer, dialog, true, frame()));
  EXPECT_FALSE(drawer);

  dialog = game::confirmstate::NewConfirm("exit");
  ASSERT_TRUE(Follow(drawer, dialog, true, frame()));
  ASSERT_TRUE(drawer);
  EXPECT_EQ(drawer->ID(), "exit");
  EXPECT_EQ(drawer->Head(), util::GetLocalizedText("confirm", "exit_head"));

  dialog = game::confirmstate::NewConfirm("newgame");  // another question: a new drawer
  ASSERT_TRUE(Follow(drawer, dialog, true, frame()));
  EXPECT_EQ(drawer->ID(), "newgame");
  EXPECT_EQ(drawer->Head(), util::GetLocalizedText("confirm", "newgame_head"));

  dialog.reset();
  ASSERT_TRUE(Follow(drawer, dialog, true, frame()));
  EXPECT_FALSE(drawer);

  // A missing picture is returned.
  dir.Remove("images");
  dialog = game::confirmstate::NewConfirm("exit");
  EXPECT_FALSE(Follow(drawer, dialog, true, frame()));
  EXPECT_FALSE(drawer);
}

// A scene's dialog advances on the update that builds it, the menu window's
// one update later: after n updates the first shows what the second shows
// after n + 1.
TEST_F(ModalDrawerTest, ScenesDialogsAdvanceOnTheBuildingUpdate) {
  auto dialog = std::optional{game::confirmstate::NewConfirm("exit")};
  std::optional<game::confirmdrawer::Confirm> scenes, menus;
  std::vector<std::vector<std::uint32_t>> a, b;
  util::SeedRandom(3);
  ASSERT_TRUE(Follow(scenes, dialog, true, frame()));
  util::SeedRandom(3);
  ASSERT_TRUE(Follow(menus, dialog, false, frame()));
  for (int n = 1; n <= 7; ++n) {
    a.push_back(buttons(*scenes));
    b.push_back(buttons(*menus));
    ASSERT_TRUE(Follow(scenes, dialog, true, frame()));
    ASSERT_TRUE(Follow(menus, dialog, false, frame()));
  }
  bool differ = false;
  for (int n = 0; n + 1 < static_cast<int>(a.size()); ++n) {
    EXPECT_TRUE(a[n] == b[n + 1]) << n;
    differ = differ || a[n] != b[n];
  }
  EXPECT_TRUE(differ);
}

TEST_F(ModalDrawerTest, WindowsDrawTheOpenWindowOverTheOwner) {
  ASSERT_TRUE(game::resource::Load("en"));
  auto built = game::modaldrawer::NewWindows();
  ASSERT_TRUE(built) << built.error().Text();
  auto& windows = *built;
  game::menustate::Menu menu;
  std::optional<game::confirmstate::Confirm> confirm;
  auto draw = [&] {
    testsupport::RecordingScreen screen;
    windows.Draw(screen);
    return screen;
  };
  ASSERT_TRUE(windows.Update(menu, confirm, frame()));
  EXPECT_TRUE(draw().images.empty());
  EXPECT_TRUE(draw().fills.empty());

  confirm = game::confirmstate::NewConfirm("exit");
  ASSERT_TRUE(windows.Update(menu, confirm, frame()));
  ASSERT_TRUE(windows.ConfirmDrawer());
  auto shown = draw();
  ASSERT_EQ(shown.fills.size(), 1u);  // the dimmed screen under the dialog
  EXPECT_EQ(shown.fills[0].color, platform::Color::RGBA8(0, 0, 0, 150));
  EXPECT_FALSE(shown.images.empty());

  confirm.reset();
  menu.Mode = game::menustate::MenuMode::Settings;
  ASSERT_TRUE(windows.Update(menu, confirm, frame()));
  EXPECT_FALSE(windows.ConfirmDrawer());
  ASSERT_FALSE(draw().fills.empty());
  EXPECT_EQ(draw().fills[0].color, platform::Color::RGBA8(0, 0, 0, 150));
  game::resource::Reset();
}

// The focus ring shows around the button it is on, only once a key put it
// there: a dialog answered by mouse looks as it always did.
TEST_F(ModalDrawerTest, FocusRingAroundTheFocusedButtonOnly) {
  auto dialog = std::optional{game::confirmstate::NewConfirm("exit")};
  std::optional<game::confirmdrawer::Confirm> drawer;
  // Lit pixels of the ring's colour just left of each button, at its middle.
  auto ringLeftOf = [&]() {
    platform::headless::SoftScreen screen(1920, 1080);
    drawer->Draw(screen);
    std::string out;
    const auto options = game::layout::ConfirmOptions();
    for (const char* option : {"yes", "no"}) {
      const auto& b = options.at(option);
      int lit = 0;
      for (int x = b.Left.ToInt() - 12; x < b.Left.ToInt(); ++x)
        lit += screen.ReadPixel(x, b.Cy().ToInt()) == 0xFFF4D6FFu;
      out += std::string(option) + "=" + std::to_string(lit) + " ";
    }
    return out;
  };
  ASSERT_TRUE(Follow(drawer, dialog, true, frame()));
  EXPECT_EQ(ringLeftOf(), "yes=0 no=0 ");
  dialog->Focus.Index = 1;
  ASSERT_TRUE(Follow(drawer, dialog, true, frame()));
  EXPECT_EQ(ringLeftOf(), "yes=0 no=3 ");
}

}  // namespace
