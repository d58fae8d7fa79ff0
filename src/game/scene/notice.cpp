/*
 * Counts down a display time on each update and restarts it when the log reports a new file
 * trouble; the font is loaded only then. Drawing shows a dark bar with the localized notice while
 * time is left.
 */
#include "game/scene/notice.h"

#include "base/log.h"
#include "game/drawer/text.h"
#include "game/layout/screen/screen.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"

namespace game::scene {

void Notice::Update() {
  if (left_ > 0) --left_;
  std::string trouble = util::log::FileTrouble();
  if (trouble.empty() || trouble == seen_) return;
  seen_ = std::move(trouble);
  left_ = kShownFor;
  if (!face_) face_ = util::fontutil::LoadFont();
}

void Notice::Draw(platform::Screen& screen) const {
  if (!IsShown() || !face_) return;
  using layout::Pixel;
  namespace fu = util::fontutil;
  const auto& text = util::GetLocalizedText("notice", "logfile");
  // The last half second fades out.
  float alpha = left_ >= 15 ? 1.0f : static_cast<float>(left_) / 15.0f;
  double pad = Pixel(6).ToFloat64();
  double height = fu::MultilineHeight(0, text) + 2 * pad;
  screen.FillRect(0, 0, layout::ScreenWidth(), height, platform::Color{0, 0, 0, 0.7f * alpha});
  drawer::DrawText(screen, *face_, text,
                   {0, pad, pad, platform::Color{alpha, alpha, alpha, alpha}, platform::Align::Start,
                    platform::Align::Start});
}

}  // namespace game::scene
