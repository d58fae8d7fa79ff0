/*
 * Draws the demo end: the credits roll while the state is rolling, and the save offer and menu
 * windows on top. Update copies the state and advances the logo and thank-you animations only
 * while the roll runs. It also updates the windows on every update. Draw recomputes the whole roll
 * layout from the roll's elapsed tick with LayOutCreditsRoll, so the layout keeps no state between
 * draws.
 */
#include "game/drawer/demoend/demoend.h"

#include <algorithm>

#include "game/drawer/text.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"

namespace game::drawer {

namespace {
constexpr int kScrollFrom = 60;  // the roll holds still for two seconds
constexpr int kScrollTo = 920;   // and scrolls one unit per update up to here
}  // namespace

CreditsRoll LayOutCreditsRoll(int t, const std::vector<util::Staff>& staffs, std::string_view msg) {
  using layout::Pixel;
  namespace fu = util::fontutil;
  CreditsRoll r;
  int w = layout::ScreenWidth();
  r.CenterX = w / 2.0;
  // Scrolls one unit per tick between ticks 60 and 920. For example, t = 100 gives an offset of
  // −40 units, and any t up to 60 gives 0.
  r.Offset = -Pixel(std::clamp(t, kScrollFrom, kScrollTo) - kScrollFrom).ToFloat64();
  r.Logo = layout::title::GameLogo(static_cast<int>(r.Offset));
  r.TitleRight = Pixel(460).ToFloat64();
  r.NameLeft = Pixel(490).ToFloat64();

  double y = Pixel(150).ToFloat64() + r.Offset;
  for (const auto& s : staffs) {
    r.RowTops.push_back(y);
    // Each row is as tall as the taller of its title and name, plus 8.
    y += std::max(fu::MultilineHeight(1, s.Title), fu::MultilineHeight(1, s.Name)) + 8;
  }
  y += Pixel(68).ToFloat64();
  r.ThankYouTop = y;
  r.MessageTop = y + Pixel(119).ToFloat64();
  r.EndLogoScale = layout::title::GameLogo(0).Scale;
  // Centres the end logo using its 460-unit native width, scaled.
  r.EndLogoX = (w - 460 * r.EndLogoScale) / 2;
  r.EndLogoY = r.MessageTop + fu::MultilineHeight(1, msg) + Pixel(58).ToFloat64();
  // The prompt blinks from the roll's end, 30 updates on and 30 off. For example, 45 updates after
  // the end gives 45 % 60 = 45, so the prompt is hidden.
  r.ShowPrompt = t >= state::DemoEnd::kRollEnd && (t - state::DemoEnd::kRollEnd) % 60 <= 29;
  r.PromptBottom = Pixel(520).ToFloat64();
  return r;
}

util::Result<DemoEnd> NewDemoEnd(const std::string& lang) {
  DemoEnd d;
  d.font = util::fontutil::LoadFont();
  TRY_ASSIGN(auto logo, util::NewAnimation("images/title/gamelogo", 8, true));
  d.title = std::move(logo);
  TRY_ASSIGN(auto staffs, util::LoadStaffs(lang));
  d.staffs = std::move(staffs);
  TRY_ASSIGN(auto thankYou, util::NewAnimation("images/demoend/thankyou", 8, true));
  d.thankYou = std::move(thankYou);
  TRY_ASSIGN(auto windows, modaldrawer::NewWindows());
  d.windows = std::move(windows);
  return d;
}

util::Status DemoEnd::Update(const state::DemoEnd& s, const frame::Frame& f) {
  state = s;
  // The roll's pictures stand still under the dialog and the menu.
  if (state.IsRolling()) {
    title.Update(1);
    thankYou.Update(1);
  }
  return windows.Update(state.Menu, state.Confirm, f);
}

void DemoEnd::Draw(platform::Screen& screen) const {
  // Windows are drawn after the roll, so they cover it.
  if (state.IsRolling()) drawRoll(screen);
  windows.Draw(screen);
}

void DemoEnd::drawRoll(platform::Screen& screen) const {
  const auto& msg = util::GetLocalizedText("demoend", "msg");
  auto r = LayOutCreditsRoll(state.Tick.Elapsed(), staffs, msg);

  platform::DrawOptions logo;
  logo.geo.Scale(r.Logo.Scale, r.Logo.Scale).Translate(r.Logo.Box.Left, r.Logo.Box.Top);
  title.Draw(screen, logo);

  for (std::size_t i = 0; i < staffs.size(); ++i) {
    auto opts = util::fontutil::Option(1);
    opts.lineSpacing = kCreditsTitleLineSpacing;
    // Titles are right-aligned to TitleRight and names start at NameLeft, with both columns
    // sharing each row's top.
    opts.primaryAlign = platform::Align::End;
    opts.geo.Translate(r.TitleRight, r.RowTops[i]);
    platform::DrawText(screen, staffs[i].Title, font, opts);
    DrawText(screen, font, staffs[i].Name, {1, r.NameLeft, r.RowTops[i]});
  }

  auto picture = layout::Option();
  picture.geo.Translate(0, r.ThankYouTop);
  thankYou.Draw(screen, picture);

  DrawText(screen, font, msg, {1, r.CenterX, r.MessageTop, platform::Color::White(), platform::Align::Center});

  platform::DrawOptions endLogo;
  endLogo.geo.Scale(r.EndLogoScale, r.EndLogoScale).Translate(r.EndLogoX, r.EndLogoY);
  title.Draw(screen, endLogo);

  if (r.ShowPrompt) {
    DrawText(screen, font, util::GetLocalizedText("demoend", "click_to_restart"),
             {1, r.CenterX, r.PromptBottom, platform::Color::White(), platform::Align::Center, platform::Align::End});
  }
}

}  // namespace game::drawer
