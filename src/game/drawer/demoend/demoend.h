#pragma once
// Draws the demo end: the save offer, the menu's save page, or the credits
// roll (logo, credits rows, thank-you picture and line, logo again, then a
// blinking prompt). Nothing else is drawn under the dialog or the menu.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/layout/screen/screen.h"
#include "game/layout/title/title.h"
#include "game/state/demoend/demoend.h"
#include "game/util/animation.h"
#include "game/util/staff.h"
#include "game/windowdrawer/modaldrawer/modaldrawer.h"
#include "platform/text.h"

namespace game::drawer {

// Where the roll puts its parts on the update with roll tick t, in screen
// pixels of the current resolution.
struct CreditsRoll {
  double Offset = 0;                  // scroll, 0 down to -860 units
  layout::title::Logo Logo;                  // the first logo
  double TitleRight = 0;              // titles end here (right-aligned)
  double NameLeft = 0;                // names start here
  std::vector<double> RowTops;        // one per credits row
  double ThankYouTop = 0;             // the picture, at x = 0
  double MessageTop = 0;              // the thank-you line, centred on CenterX
  double EndLogoX = 0, EndLogoY = 0;  // the logo again, top-left
  double EndLogoScale = 1;
  bool ShowPrompt = false;  // from the roll's end, 30 updates on, 30 off
  double PromptBottom = 0;  // the prompt, centred on CenterX
  double CenterX = 0;
};
CreditsRoll LayOutCreditsRoll(int t, const std::vector<util::Staff>& staffs, std::string_view msg);

// Titles are set tighter than the size class's own 20 lines per native pixel.
inline constexpr double kCreditsTitleLineSpacing = 16;

class DemoEnd {
 public:
  util::Status Update(const state::DemoEnd& state, const frame::Frame& f);
  void Draw(platform::Screen& screen) const;

  const std::optional<confirmdrawer::Confirm>& ConfirmDrawer() const { return windows.ConfirmDrawer(); }
  // The menu window's drawer while the window is open, else null.
  const menudrawer::Menu* MenuDrawer() const { return !state.Menu.IsOpen() ? nullptr : &windows.MenuDrawer(); }
  const std::vector<util::Staff>& Staffs() const { return staffs; }

 private:
  friend util::Result<DemoEnd> NewDemoEnd(const std::string& lang);

  void drawRoll(platform::Screen& screen) const;

  state::DemoEnd state;
  modaldrawer::Windows windows;  // the save offer and the menu's save page
  util::Animation title;         // the game logo
  util::Animation thankYou;
  std::vector<util::Staff> staffs;
  platform::Face font;
};

// Loads the logo, the credits of the settings language, the thank-you
// picture and the menu window's drawer; the first failure is returned.
util::Result<DemoEnd> NewDemoEnd(const std::string& lang);

}  // namespace game::drawer
