/*
 * Builds and draws the opening sequence of a content warning followed by the logo cards.
 * NewPreface loads the font, the background animation and the two logo images, and fails if any of
 * them fails to load. Each Update advances the drawer's own counter and the background, then keeps
 * a copy of the state. Draw reads only that copy. On the warning step Draw shows the centred
 * message. Otherwise it draws the background, then the logo chosen by the state, centred.
 */
#include "game/drawer/preface/preface.h"

#include "game/drawer/text.h"
#include "game/layout/screen/screen.h"
#include "game/util/uitext.h"

namespace game::drawer {

util::Result<Preface> NewPreface() {
  Preface d;
  d.font = util::fontutil::LoadFont();
  TRY_ASSIGN(auto bg, util::NewAnimation("images/effects/preface", 2, true));
  d.background = std::move(bg);
  for (const char* path : {"images/title/brenmoor.png", "images/title/quillton.png"}) {
    TRY_ASSIGN(auto img, util::LoadImage(path));
    d.logos.push_back(img);
  }
  return d;
}

util::Status Preface::Update(const state::Preface& s) {
  tick.Advance(1);
  // The new state is compared with the stored one before it is overwritten below, so this reset
  // sees the change.
  if (s.Step != state.Step || s.CurrentLogoIndex != state.CurrentLogoIndex) tick.Reset();
  background.Update(1);
  state = s;
  return {};
}

void Preface::Draw(platform::Screen& screen) const {
  int w = layout::ScreenWidth(), h = layout::ScreenHeight();
  if (state.Step == state::kStepWarning) {
    // The delay uses the state's StepTick, not this drawer's tick. For the first 3 ticks of the
    // warning nothing is drawn.
    if (state.StepTick.Elapsed() < 3) return;
    DrawTextCentered(screen, font, util::GetLocalizedText("preface", "msg"), 2, w / 2.0, h / 2.0);
    return;
  }
  background.Draw(screen, layout::kDayGrid.Option());
  if (state.StepTick.Elapsed() < 3) return;
  // An index outside the loaded logos leaves only the background.
  if (state.CurrentLogoIndex < 0 || state.CurrentLogoIndex >= static_cast<int>(logos.size())) return;
  const auto& logo = logos[state.CurrentLogoIndex];
  // The logo size is in day-grid units. At a width of 1920 the scale is 2, so a logo 300 wide
  // covers 600 pixels and x = (1920 - 600) / 2 = 660.
  int x = (w - static_cast<int>(layout::kDayGrid.ToScreen(logo.Width()))) / 2;
  int y = (h - static_cast<int>(layout::kDayGrid.ToScreen(logo.Height()))) / 2;
  auto o = layout::kDayGrid.Option();
  o.geo.Translate(x, y);
  screen.DrawImage(logo, o);
}

}  // namespace game::drawer
