/*
 * Builds and draws the title screen. NewTitle loads the font, the cake, the logo animation and the
 * modal windows, and returns the first error it meets. Update copies the state and the input
 * snapshot. It then chooses the cake's acts from the command under the focus ring or the cursor,
 * and advances the cake, the logo and the windows. Draw paints the cake on the night grid and the
 * scaled logo. It then paints the four commands and, last, the windows, so that they cover
 * everything else.
 */
#include "game/drawer/title/title.h"

#include "game/drawer/text.h"
#include "game/layout/night/night.h"
#include "game/layout/screen/screen.h"
#include "game/util/focus.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::drawer {

util::Result<Title> NewTitle() {
  Title d;
  d.font = util::fontutil::LoadFont();
  TRY_ASSIGN(auto bg, cake::Load("title"));
  d.background = std::move(bg);
  TRY_ASSIGN(auto logo, util::NewAnimation("images/title/gamelogo", 3, true));
  d.title = std::move(logo);
  TRY_ASSIGN(auto windows, modaldrawer::NewWindows());
  d.windows = std::move(windows);
  return d;
}

util::Status Title::Update(const state::Title& s, const frame::Frame& f) {
  state = s;
  input = f.Input;
  tick.Advance(1);
  // An open confirmation keeps the heroine as she was, like the open menu.
  if (!state.Menu.IsOpen() && !state.Confirm) {
    // Acts are rebuilt only while neither the menu nor the confirmation is open; otherwise the
    // previous update's acts stay.
    acts = {"default"};
    // The command the focus ring is on counts as the one under the cursor.
    const auto on = state.Focus.On(state::TitleFocusItems());
    // The focused command takes priority over the cursor's. An empty name means no command, which
    // leaves only "default".
    auto hovered = on ? on->Name : state::GetHoveredLaunchMenuItem(input);
    if (hovered == "exit")
      acts.push_back("sigh");
    else if (!hovered.empty())
      acts.push_back("shut-normal");
  }
  TRY(background.Update(acts, 1));
  title.Update(1);
  return windows.Update(state.Menu, state.Confirm, f);
}

void Title::Draw(platform::Screen& screen) const {
  background.Draw(screen, layout::night::Option());

  auto logoBox = layout::title::Title();
  double logoScale = layout::title::LogoScale();
  platform::DrawOptions logo;
  logo.geo.Scale(logoScale, logoScale).Translate(logoBox.Left, logoBox.Top);
  title.Draw(screen, logo);

  const auto& in = input;
  auto boxes = layout::title::LaunchMenu();
  const auto on = state.Focus.On(state::TitleFocusItems());
  for (const char* item : {"start", "continue", "settings", "exit"}) {
    const auto& b = boxes[item];
    const bool focused = on && on->Name == item;
    if (focused) util::DrawFocusRing(screen, layout::title::ToFocus(b));
    // A command is lit white if the cursor is inside its box or it has focus; otherwise it is
    // grey.
    auto color = b.Contains(in.cursorX, in.cursorY) || focused ? platform::Color::White()
                                                              : platform::Color::RGBA8(128, 128, 128, 255);
    // The text is drawn at its box's top-left in size class 1, the size the layout uses to measure
    // the box width.
    DrawText(screen, font, util::GetLocalizedText("title", item), {1, double(b.Left), double(b.Top), color});
  }
  windows.Draw(screen);
}

}  // namespace game::drawer
