/*
 * Tests the menu window's state for the save, load and settings pages. Clicks and keys are aimed
 * at boxes taken from the layout, slots are read from save files, overwrites are confirmed first,
 * notices show as timed messages, and settings are written to settings.json. Each test opens a
 * Menu on a mode, spends its first update with nothing pressed, then feeds one input snapshot per
 * Update through the fixture's at, click and answer helpers. settings::Current is global and
 * Update changes it, so the fixture resets it before every test.
 */
#include "game/windowstate/menustate/menustate.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "platform/app.h"
#include "platform/files.h"
#include "game/layout/window/window.h"
#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

namespace {

using game::layout::Box;
using game::menustate::kPanelBox;
using game::menustate::Menu;

// A point of the 960-unit grid.
Box point(int x, int y) { return {x, y, x, y}; }
// Near the top-left corner and outside the panel, where a release closes the window.
const Box kOutside = point(10, 10);
// Inside the panel, below the page buttons: on nothing.
const Box kPanelBlank = point(kPanelBox.Cx(), (game::layout::Pagination()[0].Bottom + kPanelBox.Bottom) / 2);
// row(j) is the j-th slot row on the current page; on page 0 it is slot j + 1, since row(0) holds
// slot 1 in LoadRules. page(k) is the k-th page button.
Box row(int j) { return game::layout::MenuSlots()[j]; }
Box page(int k) { return game::layout::Pagination()[k]; }

// A file that is no slot: listed as damaged.
void damageSlot(int slot) {
  std::filesystem::create_directories("SavesDir/en");
  // The JSON object is cut off, so the file cannot be parsed, and the menu lists that slot as
  // damaged (LoadRules checks this).
  std::ofstream(fmt::format("SavesDir/en/{}.json", slot)) << "{\"Version\":";
}

void saveSlot(int slot) {
  // The smallest save the tests need: an empty inventory and progress at day 1, written through
  // Data::Save so that it reads back as a valid slot. An ASSERT failing in this void helper only
  // returns from the helper, not from the test.
  game::savedata::Data d;
  d.Inventory = std::vector<game::savedata::Item>{};
  d.Progress = {"day", "1"};
  ASSERT_TRUE(d.Save(slot));
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
    // The language is en so that the menu reads the SavesDir/en folder that damageSlot writes
    // into.
    game::settings::Current.Lang = "en";
  }

  // The cursor over b for the next updates, nothing pressed.
  void at(const Box& b) { in = testsupport::At(b); }

  // Opens the window on mode and lets its first update pass.
  Menu open(const std::string& mode, bool hasCurrentData = false) {
    Menu m;
    m.Mode = *game::menustate::MenuModeNamed(mode);
    m.HasCurrentData = hasCurrentData;
    at(point(0, 0));
    // This update is the window's first, which takes no input (see
    // ReleaseOfTheOpeningClickDoesNotAct). On the slot pages it also reads slot files.
    EXPECT_TRUE(m.Update(testsupport::FrameOf(in)));
    return m;
  }
  void click(Menu& m, const Box& b) {
    in = testsupport::Release(b);
    ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
    // After the release the cursor stays on b with nothing pressed, so the next updates do not
    // repeat the release.
    at(b);
  }
  // A confirmation's first update never answers; this answers in the second.
  void answer(Menu& m, const char* option) {
    ASSERT_TRUE(m.Confirm);
    // The confirmation's first update is spent with the cursor at the origin, so the click that
    // follows is the one that can answer.
    at(point(0, 0));
    ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
    click(m, game::layout::ConfirmOptions().at(option));
  }

  testsupport::ScratchDir dir;
  platform::InputSnapshot in;  // what the player does on the next update
};

TEST_F(MenuTest, ReleaseOfTheOpeningClickDoesNotAct) {
  Menu m;
  m.Mode = game::menustate::MenuMode::Load;
  in = testsupport::Release(kOutside);  // would close it
  // This first update ignores a release outside the panel. The same release a moment later closes
  // the window, and modeTick restarts at the Closed phase with nothing elapsed.
  ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
  EXPECT_EQ(m.Mode, game::menustate::MenuMode::Load);
  click(m, kOutside);
  EXPECT_EQ(m.Mode, game::menustate::MenuMode::Closed);
  EXPECT_EQ(m.modeTick.phase, game::menustate::MenuMode::Closed);
  EXPECT_EQ(m.modeTick.Elapsed(), 0);
}

TEST_F(MenuTest, OpeningASlotPageReadsTheSlots) {
  saveSlot(3);
  auto m = open("load");
  // One saved slot gives one entry in Slots, read during open's first update.
  ASSERT_TRUE(m.Slots);
  EXPECT_EQ(m.Slots->size(), 1u);
  EXPECT_TRUE(m.IsSlotValid(3));
  EXPECT_FALSE(m.IsSlotValid(4));
}

TEST_F(MenuTest, LoadRules) {
  saveSlot(1);
  {
    SCOPED_TRACE("an empty slot does nothing");
    auto m = open("load", true);
    click(m, row(1));
    EXPECT_EQ(m.LoadSlot, 0);
    EXPECT_FALSE(m.Confirm);
  }
  {
    SCOPED_TRACE("a damaged slot is asked for at once, to be refused with a message");
    // Slot 3, at row(2), is damaged. Its click sets LoadSlot at once with no question, even with a
    // game in progress.
    damageSlot(3);
    auto m = open("load", true);
    EXPECT_TRUE(m.IsSlotDamaged(3));
    EXPECT_FALSE(m.IsSlotValid(3));
    click(m, row(2));
    EXPECT_EQ(m.LoadSlot, 3);
    EXPECT_FALSE(m.Confirm);
    // The damaged file is removed so that the later blocks see slot 3 as empty.
    std::filesystem::remove("SavesDir/en/3.json");
  }
  {
    SCOPED_TRACE("no game in progress: loads at once");
    auto m = open("load", false);
    click(m, row(0));
    EXPECT_EQ(m.LoadSlot, 1);
    EXPECT_FALSE(m.Confirm);
  }
  {
    SCOPED_TRACE("a game in progress: asks, yes loads");
    auto m = open("load", true);
    click(m, row(0));
    // With a game in progress, the chosen slot waits in SubmittedLoadSlot. Only a "yes" moves it
    // to LoadSlot and clears the submitted one.
    ASSERT_TRUE(m.Confirm);
    EXPECT_EQ(m.Confirm->ID, "overwrite-load");
    EXPECT_EQ(m.SubmittedLoadSlot, 1);
    EXPECT_EQ(m.LoadSlot, 0);
    answer(m, "yes");
    EXPECT_FALSE(m.Confirm);
    EXPECT_EQ(m.LoadSlot, 1);
    EXPECT_EQ(m.SubmittedLoadSlot, 0);
  }
  {
    SCOPED_TRACE("no keeps the window open on its page");
    auto m = open("load", true);
    m.CurrentPage = 0;
    click(m, row(0));
    answer(m, "no");
    EXPECT_FALSE(m.Confirm);
    EXPECT_EQ(m.LoadSlot, 0);
    EXPECT_EQ(m.Mode, game::menustate::MenuMode::Load);
    EXPECT_EQ(m.CurrentPage, 0);
  }
}

TEST_F(MenuTest, SaveRules) {
  // Row r is slot r + 1: slot 1 is empty, slot 2 is saved and slot 3 is damaged. During a game, a
  // used or damaged slot asks overwrite-save first. Otherwise the slot is saved at once, even an
  // empty slot during a game. A SaveSlot of 0 means nothing is chosen yet.
  saveSlot(2);
  struct Case {
    const char* name;
    bool hasCurrentData;
    int row;
    int wantSave;
    const char* wantConfirm;
  } cases[] = {
      {"empty slot during a game", true, 0, 1, nullptr},
      {"used slot, no game in progress", false, 1, 2, nullptr},
      {"used slot during a game", true, 1, 0, "overwrite-save"},
      {"damaged slot, no game in progress", false, 2, 3, nullptr},
      {"damaged slot during a game", true, 2, 0, "overwrite-save"},
  };
  damageSlot(3);
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto m = open("save", tc.hasCurrentData);
    click(m, row(tc.row));
    EXPECT_EQ(m.SaveSlot, tc.wantSave);
    if (tc.wantConfirm) {
      ASSERT_TRUE(m.Confirm);
      EXPECT_EQ(m.Confirm->ID, tc.wantConfirm);
      // The asked-for slot waits in SubmittedSaveSlot, and the "yes" answer moves it to SaveSlot.
      EXPECT_EQ(m.SubmittedSaveSlot, tc.row + 1);
      answer(m, "yes");
      EXPECT_EQ(m.SaveSlot, tc.row + 1);
      EXPECT_EQ(m.SubmittedSaveSlot, 0);
    } else {
      EXPECT_FALSE(m.Confirm);
    }
  }
}

// Slot files are read a few per update; while its file is not read yet a
// slot takes no click on either page.
TEST_F(MenuTest, ASlotNotReadYetTakesNoClick) {
  game::savedata::Data big;
  big.Inventory = std::vector<game::savedata::Item>{};
  big.Progress = {"day", "1"};
  // The 100000-entry backlog makes each file large enough that the menu reads only one per update,
  // which fixes the order traced in the comments below.
  big.Backlog.emplace(100000, "main-1");  // about 0.9 MiB: one file an update
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(big.Save(n));
  for (const char* mode : {"load", "save"}) {
    SCOPED_TRACE(mode);
    auto m = open(mode, true);  // slot 1 read
    click(m, row(2));   // slot 2 read, then the click on slot 3
    // Only the open page's own field could be set, so the sum checks both pages with one line.
    EXPECT_EQ(m.LoadSlot + m.SaveSlot, 0);
    EXPECT_FALSE(m.Confirm);
    click(m, row(2));  // slot 3 read first this time
    EXPECT_TRUE(m.Confirm);
  }
}

// What the scene manager leaves in the list is shown once, until the next
// click or for a few seconds; a failed settings write is shown the same way.
TEST_F(MenuTest, MessagesForThePlayer) {
  auto m = open("save");
  // A notice left in Slots moves to Message on the next update and is cleared from Slots, so it is
  // shown once.
  m.Slots->Notice = "save_failed";
  at(point(0, 0));
  ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
  EXPECT_EQ(m.Message, "save_failed");
  EXPECT_EQ(m.Slots->Notice, "");
  // Counting the update that took the notice, the message is gone after kMessageTicks updates in
  // all.
  for (int i = 1; i < game::menustate::kMessageTicks; ++i) ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
  EXPECT_EQ(m.Message, "");

  m.Slots->Notice = "load_failed";
  ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
  EXPECT_EQ(m.Message, "load_failed");
  click(m, kPanelBlank);  // any click inside the panel
  EXPECT_EQ(m.Message, "");

  // settings.json made read-only by the player: left alone, and said so.
  std::ofstream(game::settings::kFileName) << "{}";
  // With the file read-only, the write that follows an arrow click fails. arrows[2].Left is row
  // 3's left arrow, the music volume step down in SettingsArrowsChangeAndStoreTheSettings.
  std::filesystem::permissions(game::settings::kFileName, std::filesystem::perms::owner_read);
  auto s = open("settings");
  auto arrow = game::layout::SettingsArrowIcons()[2].Left;
  click(s, arrow);
  EXPECT_EQ(s.Message, "settings_failed");
  // The owner's write permission is given back so that later writes to the file can succeed.
  std::filesystem::permissions(game::settings::kFileName, std::filesystem::perms::owner_all);
}

// While a confirmation is open it takes the clicks. A release at kOutside, which closes the menu
// in ClosingAndMisses, here only answers "no" and leaves the Load page open.
TEST_F(MenuTest, ConfirmationTakesEveryClick) {
  saveSlot(1);
  auto m = open("load", true);
  click(m, row(0));
  ASSERT_TRUE(m.Confirm);
  at(point(0, 0));
  ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
  const auto yes = game::layout::ConfirmOptions().at("yes"), no = game::layout::ConfirmOptions().at("no");
  click(m, point((yes.Right + no.Left) / 2, yes.Cy()));  // between the buttons: no answer, the window stays
  EXPECT_TRUE(m.Confirm);
  EXPECT_EQ(m.Mode, game::menustate::MenuMode::Load);
  click(m, kOutside);  // outside: "no", the window stays open
  EXPECT_FALSE(m.Confirm);
  EXPECT_EQ(m.Mode, game::menustate::MenuMode::Load);
}

TEST_F(MenuTest, PagesAndRows) {
  auto m = open("save");
  // On page 2, row(1) is slot 12. That fits five rows a page: 2 * 5 + 1 + 1 = 12.
  click(m, page(2));
  EXPECT_EQ(m.CurrentPage, 2);
  at(row(1));
  EXPECT_EQ(m.getHoveredSlot(in), 12);
  click(m, row(1));
  EXPECT_EQ(m.SaveSlot, 12);
  at(page(5));
  // Page buttons report a 1-based number, so button 5 gives 6. A point one unit below the button
  // gives 0, meaning no page.
  EXPECT_EQ(m.GetHoveredPage(in), 6);
  at(point(page(5).Cx(), page(5).Bottom + 1));
  EXPECT_EQ(m.GetHoveredPage(in), 0);
}

TEST_F(MenuTest, SharedRowEdgeCountsForTheUpperRow) {
  auto m = open("save");
  // Rows 0 and 1 share an edge. A point on it belongs to the upper row (slot 1), and one unit
  // lower to slot 2.
  ASSERT_EQ(row(0).Bottom, row(1).Top);
  const int x = row(0).Cx().ToInt(), edge = row(0).Bottom.ToInt();
  in = testsupport::At(x, edge);
  EXPECT_EQ(m.getHoveredSlot(in), 1);
  in = testsupport::At(x, edge + 1);
  EXPECT_EQ(m.getHoveredSlot(in), 2);
}

TEST_F(MenuTest, ClosingAndMisses) {
  for (const char* mode : {"save", "load", "settings"}) {
    SCOPED_TRACE(mode);
    auto m = open(mode);
    click(m, kPanelBlank);  // inside the panel, on nothing
    EXPECT_EQ(game::menustate::ModeName(m.Mode), mode);
    m.CurrentPage = 3;
    // The close icon closes the window and also puts CurrentPage back to 0.
    click(m, game::menustate::kXIconBox);
    EXPECT_EQ(m.Mode, game::menustate::MenuMode::Closed);
    EXPECT_EQ(m.CurrentPage, 0);
    auto m2 = open(mode);
    click(m2, point(kPanelBox.Right + 1, kPanelBox.Cy()));  // just right of the panel
    EXPECT_EQ(m2.Mode, game::menustate::MenuMode::Closed);
  }
}

TEST_F(MenuTest, SettingsArrowsChangeAndStoreTheSettings) {
  game::settings::Current.Fullscreen = false;
  game::settings::Current.WindowedResolution = "1280x720";
  game::settings::Current.MusicVolume = 5;
  game::settings::Current.FXVolume = 5;
  game::settings::Current.TextSpeed = game::settings::TextSpeed::Normal;
  game::settings::Current.AutoAdvance = false;
  auto arrows = game::layout::SettingsArrowIcons();
  auto m = open("settings");
  struct Case {
    int row;
    bool left;
  } cases[] = {{3, true}, {4, false}, {2, false}, {5, true}, {6, false}};
  for (auto tc : cases) {
    auto b = tc.left ? arrows[tc.row - 1].Left : arrows[tc.row - 1].Right;
    at(b);
    // The hover test uses the same box that the click below releases on.
    auto [row, isLeft] = m.GetHoveredSettingsArrow(in);
    EXPECT_EQ(static_cast<int>(row), tc.row);
    EXPECT_EQ(isLeft, tc.left);
    click(m, b);
  }
  EXPECT_EQ(game::settings::Current.MusicVolume, 4);
  EXPECT_EQ(game::settings::Current.FXVolume, 6);
  EXPECT_EQ(game::settings::Current.WindowedResolution, "1920x1080");
  EXPECT_EQ(game::settings::Current.TextSpeed, game::settings::TextSpeed::Slow);
  EXPECT_TRUE(game::settings::Current.AutoAdvance);
  auto text = platform::ReadWholeFile("settings.json", platform::kSettingsFileLimit);
  ASSERT_TRUE(text);
  // After the last click the file holds exactly the encoded Current, so every change was written.
  EXPECT_EQ(*text, game::settings::Encode(game::settings::Current));
  EXPECT_EQ(m.Mode, game::menustate::MenuMode::Settings);
}

// No settings.json yet: full screen, no window size. Switching to a window
// chooses one the monitor holds, and the size arrows step it from there.
TEST_F(MenuTest, FreshInstallCanChooseAWindowSize) {
  testsupport::ScratchDir dir;
  ASSERT_TRUE(game::settings::Load());
  ASSERT_EQ(game::settings::Current.WindowedResolution, "");
  game::settings::Current.Resolution = "1920x1080";  // as the frame loop sets it in full screen
  // The monitor width bounds the window sizes that may be chosen.
  platform::Window().monitorWidth = 1920;
  auto arrows = game::layout::SettingsArrowIcons();
  auto m = open("settings");
  auto clickArrow = [&](int row, bool left) {
    const auto& b = left ? arrows[row - 1].Left : arrows[row - 1].Right;
    click(m, b);
  };
  struct Step {
    int row;
    bool left;
    bool fullscreen;
    const char* size;
  };
  // Row 2 does nothing in full screen. Row 1 right goes to a window and picks 1280x720, and row 2
  // steps it to 1920x1080 and back. Row 1 left returns to full screen, keeping 1280x720 for the
  // next switch to a window.
  for (const Step& s : {Step{2, false, true, ""},  // nothing to step in full screen
                        Step{1, false, false, "1280x720"}, Step{2, false, false, "1920x1080"},
                        Step{2, true, false, "1280x720"}, Step{1, true, true, "1280x720"},
                        Step{1, false, false, "1280x720"}}) {
    clickArrow(s.row, s.left);
    EXPECT_EQ(game::settings::Current.Fullscreen, s.fullscreen) << s.row << " " << s.left;
    EXPECT_EQ(game::settings::Current.WindowedResolution, s.size) << s.row << " " << s.left;
  }
  auto text = platform::ReadWholeFile("settings.json", platform::kSettingsFileLimit);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"WindowedResolution\": \"1280x720\""), std::string::npos) << *text;
}


namespace keys {

using platform::Key;
using Press = std::vector<std::pair<Key, bool>>;  // a key tapped on its own update; true: with Shift held

// What the keys left behind, in one line.
std::string describe(const Menu& m) {
  // A closed window's mode name is empty, as the expected "mode= " strings show. Music and full
  // screen are read from the global settings.
  return fmt::format("mode={} save={} page={} confirm={} music={} fullscreen={}",
                     game::menustate::ModeName(m.Mode), m.SaveSlot, m.CurrentPage, m.Confirm ? m.Confirm->ID : "-",
                     game::settings::Current.MusicVolume, game::settings::Current.Fullscreen);
}

}  // namespace keys

// Return does nothing until a key has placed the ring. On the save page with a game in progress,
// two Downs reach saved slot 2 and ask overwrite-save. Six Tabs then Right reach page 1, and
// Shift+Tab reaches the close icon. On the settings page, three Downs and two Lefts take music
// from 5 to 3, and Tab then Return turns full screen off.
TEST_F(MenuTest, KeysMoveTheRingAndActivate) {
  using keys::Press;
  using platform::Key;
  saveSlot(2);
  struct Case {
    const char* name;
    const char* mode;
    bool hasCurrentData;
    Press keys;
    const char* want;
  } cases[] = {
      {"Return with no ring", "save", false, {{Key::Enter, false}},
       "mode=save save=0 page=0 confirm=- music=5 fullscreen=true"},
      {"the first slot saved", "save", false, {{Key::Tab, false}, {Key::Enter, false}},
       "mode=save save=1 page=0 confirm=- music=5 fullscreen=true"},
      {"a used slot asks first", "save", true, {{Key::Down, false}, {Key::Down, false}, {Key::Enter, false}},
       "mode=save save=0 page=0 confirm=overwrite-save music=5 fullscreen=true"},
      {"a page button", "load", false, {{Key::Tab, false}, {Key::Tab, false}, {Key::Tab, false}, {Key::Tab, false},
        {Key::Tab, false}, {Key::Tab, false}, {Key::Right, false}, {Key::Enter, false}},
       "mode=load save=0 page=1 confirm=- music=5 fullscreen=true"},
      {"the close icon, backwards", "load", false, {{Key::Tab, true}, {Key::Enter, false}},
       "mode= save=0 page=0 confirm=- music=5 fullscreen=true"},
      {"Esc", "save", false, {{Key::Escape, false}}, "mode= save=0 page=0 confirm=- music=5 fullscreen=true"},
      {"Left steps the music row", "settings", false,
       {{Key::Down, false}, {Key::Down, false}, {Key::Down, false}, {Key::Left, false}, {Key::Left, false}},
       "mode=settings save=0 page=0 confirm=- music=3 fullscreen=true"},
      {"Return steps the display row", "settings", false, {{Key::Tab, false}, {Key::Enter, false}},
       "mode=settings save=0 page=0 confirm=- music=5 fullscreen=false"},
      {"Esc on the settings page", "settings", false, {{Key::Escape, false}},
       "mode= save=0 page=0 confirm=- music=5 fullscreen=true"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The settings cases change Current, and describe reads it, so each case starts again from the
    // defaults.
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
    game::settings::Current.Lang = "en";
    auto m = open(tc.mode, tc.hasCurrentData);
    for (auto [key, shift] : tc.keys) {
      auto in = testsupport::Key(key);
      if (shift) in = testsupport::Key(Key::Shift, 3, in);
      ASSERT_TRUE(m.Update(testsupport::FrameOf(in)));
    }
    EXPECT_EQ(keys::describe(m), tc.want);
  }
}

TEST_F(MenuTest, TheKeyThatOpenedThePageDoesNotActInIt) {
  Menu m;
  m.Mode = game::menustate::MenuMode::Settings;
  // Escape on the window's first update is ignored, so the page that just opened stays open.
  ASSERT_TRUE(m.Update(testsupport::FrameOf(testsupport::Key(platform::Key::Escape))));
  EXPECT_TRUE(m.IsOpen());
  // A confirmation takes the keys while it is open: Esc answers it, and the
  // window stays.
  auto s = open("save", true);
  s.Confirm = game::confirmstate::NewConfirm("overwrite-save");
  // The first Escape is the confirmation's first update and is ignored. The second answers it and
  // closes only the confirmation.
  ASSERT_TRUE(s.Update(testsupport::FrameOf(testsupport::Key(platform::Key::Escape))));
  ASSERT_TRUE(s.Update(testsupport::FrameOf(testsupport::Key(platform::Key::Escape))));
  EXPECT_FALSE(s.Confirm);
  EXPECT_TRUE(s.IsOpen());
}

}  // namespace
