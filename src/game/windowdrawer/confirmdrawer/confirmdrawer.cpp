/*
 * Builds and runs the drawer of a confirmation dialog. NewConfirm takes the texts by the dialog's
 * id and loads the box image and one gray animation per button. Follow rebuilds the drawer
 * whenever the dialog's ID changes, copies the frame's input and focus, and advances it. Draw dims
 * the screen, then draws the box, the question and the buttons, lighting the hovered or focused
 * one.
 */
#include "game/windowdrawer/confirmdrawer/confirmdrawer.h"

#include "game/drawer/text.h"
#include "game/util/uitext.h"
#include "game/windowstate/confirmstate/confirmstate.h"

namespace game::confirmdrawer {

util::Result<Confirm> NewConfirm(const std::string& id) {
  Confirm c;
  c.id = id;
  c.font = util::fontutil::LoadFont();
  // Missing texts come back empty, so the dialog still builds.
  c.head = util::GetLocalizedText("confirm", id + "_head");
  c.optionMap["yes"] = util::GetLocalizedText("confirm", id + "_yes");
  c.optionMap["no"] = util::GetLocalizedText("confirm", id + "_no");
  TRY_ASSIGN(auto bg, util::LoadImage("images/ui/confirm.png"));
  c.background = bg;
  for (const char* option : {"yes", "no"}) {
    // Each button loads its own animation, so the two advance independently.
    TRY_ASSIGN(auto anim, util::NewAnimation("images/effects/candidate/gray", 3, true));
    anim.RandomNext(5);
    c.optionBGMap[option] = std::move(anim);
  }
  return c;
}

util::Status Follow(std::optional<Confirm>& drawer, const std::optional<confirmstate::Confirm>& dialog,
                    bool advanceWhenBuilt, const frame::Frame& f) {
  if (!dialog) {
    drawer.reset();
    return {};
  }
  // Rebuilt when there is no drawer or the dialog asks a different question.
  const bool built = !drawer || drawer->ID() != dialog->ID;
  if (built) {
    TRY_ASSIGN(auto made, NewConfirm(dialog->ID));
    drawer = std::move(made);
  }
  // Input and focus are set even on the building update, so the first Draw lights the right
  // button.
  drawer->input = f.Input;
  const auto on = dialog->Focus.On(confirmstate::FocusItems());
  drawer->focused = on ? on->Name : "";
  // Callers that pass false see Update skipped on the build update.
  if (built && !advanceWhenBuilt) return {};
  drawer->Update();
  return {};
}

void Confirm::Update() {
  for (auto& [_, anim] : optionBGMap) anim.Update(1);
}

void Confirm::Draw(platform::Screen& screen) const {
  // Black at alpha 150 dims whatever was drawn before.
  screen.FillRect(0, 0, layout::ScreenWidth(), layout::ScreenHeight(), platform::Color::RGBA8(0, 0, 0, 150));
  double s = layout::Scale();
  auto bgOpts = layout::Option();
  bgOpts.geo.Translate(layout::Pixel(confirmstate::kDialogBox.Left).ToFloat64(),
                       layout::Pixel(confirmstate::kDialogBox.Top).ToFloat64());
  screen.DrawImage(background, bgOpts);
  drawer::DrawTextCentered(screen, font, head, 1, layout::Pixel(480).ToFloat64(), layout::Pixel(190).ToFloat64());

  auto hovered = confirmstate::GetHoveredConfirmOption(input);
  for (const auto& [option, b] : layout::ConfirmOptions()) {
    // A button without an animation is drawn without its background.
    if (auto it = optionBGMap.find(option); it != optionBGMap.end()) {
      platform::DrawOptions o;
      o.geo.Scale(s, s).Translate(b.Left.ToFloat64(), b.Top.ToFloat64());
      it->second.Draw(screen, o);
    }
    if (option == focused) util::DrawFocusRing(screen, layout::ToFocus(b));
    // Hovered or focused buttons are white; the others are light gray.
    auto color = option == hovered || option == focused ? platform::Color::White() : platform::Color::RGBA8(200, 200, 200, 255);
    auto text = optionMap.find(option);
    drawer::DrawTextCentered(screen, font, text == optionMap.end() ? "" : text->second, 1,
                             layout::Pixelf((b.Left + b.Right) / 2.0).ToFloat64(),
                             layout::Pixelf((b.Top + b.Bottom) / 2.0).ToFloat64(), color);
  }
}

}  // namespace game::confirmdrawer
