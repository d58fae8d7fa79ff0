/*
 * Loads the exhibition end card's animation for a language and advances it one step per update.
 * Drawing scales the current frame evenly so that its width matches the screen's width.
 */
#include "game/drawer/exhibitionend/exhibitionend.h"

#include "game/layout/screen/screen.h"
#include "game/settings/settings.h"

namespace game::drawer {

std::string ExhibitionEndCardDir(std::string_view lang) {
  return util::LocalizedPicture("images/exhibitionend/endcard", lang, "images/exhibitionend/endcard/en");
}

util::Result<ExhibitionEnd> NewExhibitionEnd(const std::string& lang) {
  ExhibitionEnd d;
  TRY_ASSIGN(auto card, util::NewAnimation(ExhibitionEndCardDir(lang), 8, true));
  d.card = std::move(card);
  return d;
}

util::Status ExhibitionEnd::Update(const state::ExhibitionEnd&) {
  card.Update(1);
  return {};
}

void ExhibitionEnd::Draw(platform::Screen& screen) const {
  int w = card.Current().Image.Bounds().w;
  // Guards the division below against a zero width.
  if (w <= 0) return;
  // Both axes use the same factor, so the aspect is kept: a 320-pixel-wide card on a 640-pixel
  // screen is drawn at 2x.
  double s = static_cast<double>(layout::ScreenWidth()) / w;
  platform::DrawOptions o;
  o.geo.Scale(s, s);
  card.Draw(screen, o);
}

}  // namespace game::drawer
