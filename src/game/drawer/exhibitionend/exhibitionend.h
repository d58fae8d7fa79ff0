#pragma once
// Draws the exhibition end card across the screen's width.
#include <string>
#include <string_view>

#include "base/errors.h"
#include "game/state/exhibitionend/exhibitionend.h"
#include "game/util/animation.h"
#include "platform/graphics.h"

namespace game::drawer {

// The card's frame folder for a language: "images/exhibitionend/endcard/<lang>"
// when it holds frames, else the English card.
std::string ExhibitionEndCardDir(std::string_view lang);

class ExhibitionEnd {
 public:
  util::Status Update(const state::ExhibitionEnd& state);
  // The card fills the screen's width whatever size it was drawn at.
  void Draw(platform::Screen& screen) const;

  const util::Animation& Card() const { return card; }

 private:
  friend util::Result<ExhibitionEnd> NewExhibitionEnd(const std::string& lang);

  util::Animation card;
};

// Loads the card of the settings language (8 updates a frame).
util::Result<ExhibitionEnd> NewExhibitionEnd(const std::string& lang);

}  // namespace game::drawer
