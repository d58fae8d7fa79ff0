#pragma once
// Scene "exhibitionend": a single end card; any key starts over with a fresh
// game from "preface".
#include "game/drawer/exhibitionend/exhibitionend.h"
#include "game/scene/wrapper.h"
#include "game/state/exhibitionend/exhibitionend.h"

namespace game::scene {

using drawer::ExhibitionEndCardDir;

class ExhibitionEnd : public Wrapper<state::ExhibitionEnd, drawer::ExhibitionEnd> {
 public:
  util::Status Update(Game& game, const frame::Frame& f) override;

  // The card, empty before the first update.
  const util::Animation& Card() const;
};

}  // namespace game::scene
