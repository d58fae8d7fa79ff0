#pragma once
// Draws a story scene from its state: the layered picture centred at the
// top, the speaker's name and the revealed line below, captions, the "next"
// indicator and the black fades. Plays the voice blips of a line being
// revealed. Changes nothing in the state.
//
// Update reads the state by reference and keeps only what Draw needs (the
// backlog and the rest of the scripter are never copied); apart from the
// voice blips it plays, an update allocates nothing once a line's texts
// have been seen.
#include <map>
#include <optional>
#include <string>

#include "game/cake/cake.h"
#include "game/state/basic/basic.h"
#include "game/util/animation.h"
#include "game/util/fx.h"
#include "game/util/tick.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer {

class Basic {
 public:
  util::Status Update(const state::Basic& state);
  void Draw(platform::Screen& screen) const;

  // Pixel positions of the dialogue block at the current resolution.
  static int DialogueMainWidth();
  static int DialogueLeftX();
  static double DialogueRightX();
  static int NameX();

 private:
  friend util::Result<Basic> NewBasic();
  void drawDialogue(platform::Screen& screen, const script::BasicScript& cmd) const;

  // What the last update showed. `current_` points into `scripts_`, which
  // keeps the command list alive.
  script::BasicScripts scripts_;
  const script::BasicScript* current_ = nullptr;
  bool fullyShown_ = false;
  bool hidden_ = false;       // the player hid the text
  bool autoAdvance_ = false;  // auto-advance is on: its mark shows
  std::string shownMsg_;
  std::string cake_;
  util::FadeTimer fade_;
  bool hasName_ = false;  // a line of dialogue by a named speaker
  std::string name_;
  platform::Color nameColor_;

  platform::Face font_;
  // Cakes by name; a name that failed to load stays empty and is not tried again.
  std::map<std::string, std::optional<cake::Cake>, std::less<>> cakeMap_;
  util::Animation indicator_;
  util::FX survivorVoice_;
  util::FX yorieVoice_;
  util::TickState voiceTick_;
};

util::Result<Basic> NewBasic();

}  // namespace game::drawer
