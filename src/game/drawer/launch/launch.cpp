/*
 * Runs the language menu. NewLaunch loads the font, the title animation, one gray button animation
 * per language, and the hover and submit sounds. Update copies the state, tracks the hovered
 * option and the submit phase, and plays each sound on the first tick of its state. Draw places a
 * heading, then one button per language with its background, focus ring and hover-dependent
 * colour.
 */
#include "game/drawer/launch/launch.h"

#include "game/constant/constant.h"
#include "game/drawer/text.h"
#include "game/layout/title/title.h"
#include "game/layout/window/window.h"

namespace game::drawer {

util::Result<Launch> NewLaunch() {
  Launch d;
  d.font = util::fontutil::LoadFont();
  TRY_ASSIGN(auto title, util::NewAnimation("images/title/gamelogo", 8, true));
  d.title = std::move(title);
  for (const auto& lang : constant::AllLanguages) {
    TRY_ASSIGN(auto bg, util::NewAnimation("images/effects/candidate/gray", 2, true));
    bg.RandomNext(5);
    d.backgroundMap[std::string(lang.ID)] = std::move(bg);
  }
  TRY_ASSIGN(auto hover, util::LoadFXFromOGG("fx/ui_hover.ogg"));
  d.hoverFX = std::move(hover);
  TRY_ASSIGN(auto submit, util::LoadFXFromOGG("fx/ui_submit.ogg"));
  d.submitFX = std::move(submit);
  return d;
}

util::Status Launch::Update(const state::Launch& s, const std::string& hovered) {
  tick.Advance(1);
  submit.Advance(1);
  state = s;
  // Change is called only when the hovered name differs, so a steady hover keeps its tick running
  // instead of restarting it.
  if (hovered != hoveredOptionID.name) hoveredOptionID.Change(hovered);
  hoveredOptionID.Advance(1);
  if (!state.SelectedLanguage.empty()) submit.Follow(SubmitPhase::Chosen);
  for (auto& [_, bg] : backgroundMap) bg.Update(1);
  // Once(1) limits the submit sound to one tick of the Chosen phase rather than every update after
  // it.
  if (submit.phase == SubmitPhase::Chosen) submit.Once(1, [&] { submitFX.Play(); });
  // An empty name means nothing is hovered, so no sound plays.
  if (!hoveredOptionID.name.empty()) hoveredOptionID.Once(1, [&] { hoverFX.Play(); });
  return {};
}

void Launch::Draw(platform::Screen& screen) const {
  int w = layout::ScreenWidth();
  DrawText(screen, font, "SELECT LANGUAGE", {2, w / 2.0, 120, platform::Color::White(), platform::Align::Center});
  for (int i = 0; i < static_cast<int>(constant::AllLanguages.size()); ++i) {
    const auto& lang = constant::AllLanguages[i];
    std::string code(lang.ID);
    // The button image fills its hover box; the name sits at the box centre.
    auto box = layout::title::LanguageBox(i);
    auto o = layout::Option();
    o.geo.Translate(box.Left.ToFloat64(), box.Top.ToFloat64());
    if (auto it = backgroundMap.find(code); it != backgroundMap.end()) it->second.Draw(screen, o);
    // The ring is drawn only on the focused item whose name equals this language's code.
    if (const auto on = state.Focus.On(state::LanguageFocusItems()); on && on->Name == code)
      util::DrawFocusRing(screen, layout::ToFocus(box));
    // The hovered language is white; the others are light grey (200).
    auto color = hoveredOptionID.name == code ? platform::Color::White() : platform::Color::RGBA8(200, 200, 200, 255);
    DrawTextCentered(screen, font, lang.LocalizedName, 2, box.Cx().ToFloat64(), box.Cy().ToFloat64(), color);
  }
}

}  // namespace game::drawer
