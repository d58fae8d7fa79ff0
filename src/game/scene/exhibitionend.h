#pragma once
// Scene "exhibitionend": a single end card; any key starts over with a fresh
// game from "preface".
#include <string>
#include <string_view>

#include "game/scene/scene.h"
#include "game/util/animation.h"

namespace game::scene {

// The card's frame folder for a language: "images/exhibitionend/endcard/<lang>"
// when it holds frames, else the English card.
std::string ExhibitionEndCardDir(std::string_view lang);

class ExhibitionEnd : public Scene {
 public:
  util::Status Update(Game& game) override;
  // The card fills the screen's width whatever size it was drawn at.
  void Draw(platform::Screen& screen) override;

  const util::Animation& Card() const { return card; }

 private:
  bool isLoaded = false;
  util::Animation card;
};

}  // namespace game::scene
