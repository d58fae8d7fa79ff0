#pragma once
// Draws the in-game menu window over its owner's screen. The owner's drawer
// builds it with NewMenu, passes it a copy of the menu state after each
// state update (Update) and draws it last, after the owner's own picture.
#include <optional>
#include <string>
#include <vector>

#include "game/savedata/savedata.h"
#include "game/util/animation.h"
#include "game/windowdrawer/confirmdrawer/confirmdrawer.h"
#include "game/windowstate/menustate/menustate.h"
#include "platform/text.h"

namespace game::menudrawer {

class Menu {
 public:
  // Stores the copy; builds, advances or drops the overwrite confirmation's drawer.
  util::Status Update(const menustate::Menu& state, const frame::Frame& f);
  // Nothing while the window is closed.
  void Draw(platform::Screen& screen) const;

  // Where a slot resumes: "Day 3 - Night" for a day or a night, the story's
  // name for a story scene, the scene's name alone when it has no id
  // (progress.cpp).
  static std::string formatMessageFromProgress(const savedata::Progress& obj);
  // "2026/12/15 07:29:03": the save time in the offset it was taken in.
  static std::string formatSavedAt(const savedata::Time& t);
  static platform::Color optionColor(bool isCurrent);
  // `text` cut at a character and ended with an ellipsis when it is wider
  // than `width` screen pixels in size class 0: texts from slot files may be
  // of any length.
  static std::string FitText(const platform::Face& font, const std::string& text, double width);
  bool isSlotValid(int slotNo) const { return state.IsSlotValid(slotNo); }

  const std::optional<confirmdrawer::Confirm>& ConfirmDrawer() const { return confirm; }

 private:
  friend util::Result<Menu> NewMenu();

  void drawMenuBox(platform::Screen& screen) const;
  void drawLoadSaveMenu(platform::Screen& screen) const;
  void drawSettingsMenu(platform::Screen& screen) const;
  void drawSurvivors(platform::Screen& screen, const layout::Box& b,
                     const std::vector<savedata::Survivor>& survivors) const;

  platform::Face font;
  std::optional<confirmdrawer::Confirm> confirm;
  platform::Image background;
  platform::Image settingsRows;             // the settings page's rows 5 and 6
  std::vector<platform::Image> slots;       // active page, one per page
  std::vector<platform::Image> slotHovers;  // one per row
  std::vector<platform::Image> pageHovers;  // one per page button
  util::Icon xIcon, leftIcon, rightIcon;
  menustate::Menu state;
  // Of the last update: what is lit under the cursor, the settings page's values.
  platform::InputSnapshot input;
  settings::Settings shownSettings;
};

// Loads the font, the icons, the panel and the page and hover images; the
// first failure is returned.
util::Result<Menu> NewMenu();

}  // namespace game::menudrawer
