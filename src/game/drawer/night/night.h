#pragma once
// Draws a night from the night state: the heroine's cake with its slide and
// effects, the whisper's falling letters, the drifting replies, the intro
// card, the skip button, the game-over sequence and the windows. Plays the
// heroine's voice blips and the replies' sounds. Changes nothing in the state.
//
// Update keeps a copy of the state (copy-assigned, so a steady night reuses
// its storage) and the drawer's own timers; the whisper's glyphs are laid out
// only when the shown text changes, cakes and reply blobs are loaded once.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "game/cake/cake.h"
#include "game/layout/night/night.h"
#include "game/state/night/night.h"
#include "game/util/animation.h"
#include "game/util/fx.h"
#include "game/util/random.h"
#include "game/util/tick.h"
#include "game/windowdrawer/modaldrawer/modaldrawer.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer {

class Night {
 public:
  // Once per update, after the state's update.
  util::Status Update(const state::Night& state, const frame::Frame& f);
  // Once per frame.
  void Draw(platform::Screen& screen) const;

  // What tests read.
  const std::string& ActualCake() const { return actualCake_; }
  const std::vector<std::string>& CakeActions() const { return actions_; }
  const util::TickState& AnswerTick() const { return answerTick_; }
  const util::TickState& HoverTick() const { return hoverTick_; }
  std::size_t CandidateEffects() const { return candidateEffects_.size(); }
  // The vertical offset of the cake, in screen pixels (negative: upwards).
  double CakeOffset() const;

 private:
  friend util::Result<Night> NewNight(const std::string& lang);

  // A button's three looks; the invalid one is loaded but not shown.
  struct UIButton {
    platform::Image normal, highlighted, invalid;
  };
  // One letter of the whisper at native size: its image (invalid for a
  // blank) and its dark rim, where the image sits in its cell, the pen's
  // advance, and the whisper tick it appeared on (its drop starts there).
  struct Letter {
    platform::Image image, outline;
    double left = 0, top = 0;
    int advance = 0;
    int shownAt = 0;
  };

  util::Status updateBackground();
  void updateWhisper();
  util::Status updateReplies();
  void updateGameOver();

  void drawBackground(platform::Screen& screen) const;
  void drawWhisper(platform::Screen& screen) const;
  void drawReplies(platform::Screen& screen) const;
  void drawIntro(platform::Screen& screen) const;
  void drawSkipButton(platform::Screen& screen) const;
  void drawGameOver(platform::Screen& screen) const;
  void drawDebug(platform::Screen& screen) const;
  // Replies' brightness: how far the words of the line have come.

  state::Night state_;
  platform::InputSnapshot input_;  // of the last update: what is lit under the cursor
  modaldrawer::Windows windows_;
  std::vector<Letter> glyphs_;
  std::u32string lastShownMsg_;
  std::string utf8_;  // scratch for laying out one letter
  std::vector<platform::Glyph> scratch_;
  std::unordered_map<char32_t, platform::Image> outlines_;  // a rim per code point, made once
  // Scratch of drawWhisper: each letter drawn and where.
  mutable std::vector<std::pair<const Letter*, platform::DrawOptions>> placed_;
  std::vector<util::Animation> candidateEffects_;
  util::Animation blob_;  // loaded with the first reply; slots copy it
  bool blobLoaded_ = false;
  util::Animation resetButtonEffect_, deathBG_, deathMask_;
  platform::Image deathQuote_, discarded_;
  UIButton skipButton_;
  util::TickState answerTick_, hoverTick_;
  std::map<std::string, cake::Cake, std::less<>> cakeMap_;
  std::string actualCake_;
  std::vector<std::string> actions_;
  platform::Face font_;
  util::FX yorieVoice_, hoverFX_, submitFX_;
  std::vector<std::pair<layout::HeaderNav, layout::Box>> introNavs_;
  // The intro card's title for night `titleID_` (expanded when it changes).
  std::string title_;
  int titleID_ = -1;
  std::string titleFormat_;
  std::string scoldQuote_;  // of the death's reason, once the game over shows
  std::optional<scripter::ScoldKind> scoldReason_;
  // The flicker while skipping and the hovered reply's twitch are drawing
  // effects: they draw from their own source, so that the game's seeded one
  // (reply spread and drift) does not depend on how many frames are shown.
  mutable util::CosmeticRandom fxRandom_;
};

// Loads every fixed asset of the night screen; the first load error is returned.
util::Result<Night> NewNight(const std::string& lang);

}  // namespace game::drawer
