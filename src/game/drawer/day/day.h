#pragma once
// Draws the day screen from the day state: the date card, the room with its
// survivors and items, the characters, cut-ins and the heroine's open view,
// the footer with the dialogue, the header, the gift windows, the history
// window, the interrupt overlays and the fade-out. Plays the day's sounds.
// Changes nothing in the state.
//
// Update notes which state it was given and Draw reads that state in place
// (the scene owns both; the state does not change between them), handing each
// component a view of the parts it draws. Every picture is decoded before it
// is first drawn.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "game/cake/cake.h"
#include "game/drawer/day/footer.h"
#include "game/drawer/day/gift.h"
#include "game/drawer/day/header.h"
#include "game/state/day/day.h"
#include "game/util/animation.h"
#include "game/util/effect.h"
#include "game/util/fx.h"
#include "game/util/random.h"
#include "game/util/sprite.h"
#include "game/util/tick.h"
#include "game/windowdrawer/modaldrawer/modaldrawer.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer {

// What the day scene asked the state before the state's update.
struct DayInput {
  std::string HoveredSurvivor;    // survivor figure under the cursor
  std::string HoveredItem;  // inventory item under the cursor
};

class Day {
 public:
  // Once per update, after the state's update.
  util::Status Update(const state::Day& state, const DayInput& input, const frame::Frame& f);
  // Once per frame.
  void Draw(platform::Screen& screen) const;

  // ---- Read-only views, for tests ----

  // Updates seen with the history window closed.
  int Tick() const { return tick_.Elapsed(); }
  const util::TickState& BGTick() const { return bgTick_; }
  const util::TickState& SlideTick() const { return slideTick_; }
  // The room's vertical quake offset in screen pixels.
  double RoomDy() const;
  // How far `character` is moved sideways by the current slide, in screen pixels.
  double SlideOffsetX(const std::string& character) const;
  const util::SlideEffect& YorieSlideEffect() const { return yorieSlideEffect_; }
  // The actions given to the open cake in the last open-phase update.
  const std::vector<std::string>& OpenActions() const { return openActions_; }
  const cake::Cake& OpenCake() const { return openCake_; }
  bool HasCutIn() const { return cutin_.has_value(); }
  bool HasIntroBG() const { return introBG_.has_value(); }
  // The sprite of (character, expression), or null before it was shown.
  const util::Sprite* SpriteOf(const std::string& character, const std::string& expression) const;
  // The date as the date card writes it.
  const std::string& DateText() const { return dateText_; }
  // Jitter source of the hovered figure; tests seed it.
  void SeedJitter(std::uint64_t seed) const { jitter_ = util::CosmeticRandom(seed); }

 private:
  friend util::Result<Day> NewDay(const state::Day& state);

  struct TwoImages {
    platform::Image normal, highlighted;
  };
  struct Display {
    platform::Image normalError, highlightError;
    util::Animation playing;
  };

  // Update parts.
  util::Status updateDate();
  util::Status updateItems();
  util::Status updateFigures();
  util::Status updateCharacters();
  util::Status updateCutIn();
  util::Status updateOpen();
  util::Status updateYorie(bool isTalking);
  void updateRoomTimers();
  void playDelayedSounds() const;
  bool isCharacterTalking(const std::string& name) const;

  // Draw parts.
  void drawAutoMark(platform::Screen& screen) const;
  void drawDateCard(platform::Screen& screen) const;
  void drawShift(platform::Screen& screen) const;
  void drawRoom(platform::Screen& screen) const;
  void drawFigures(platform::Screen& screen, const platform::DrawOptions& room) const;
  void drawInventory(platform::Screen& screen, const platform::DrawOptions& room) const;
  void drawDisplay(platform::Screen& screen, const platform::DrawOptions& at) const;
  void drawCharacters(platform::Screen& screen) const;
  void drawCutIn(platform::Screen& screen) const;
  void drawOpen(platform::Screen& screen) const;
  void drawInterrupt(platform::Screen& screen) const;
  // A twitch of up to 8 pixels now and then (screen pixels).
  std::pair<int, int> hoverOffset() const;

  // The state last given to Update, read in place by Draw: the scene keeps it
  // alive and unchanged between the two.
  const state::Day* state_ = nullptr;
  DayInput input_;
  int cursorX_ = 0, cursorY_ = 0;  // the cursor in the last update
  platform::Face font_;
  util::TickCounter tick_;
  std::optional<util::Animation> introBG_;
  std::string dateTemplate_, dateText_;
  platform::Image background_;
  platform::Image normalBubble_;
  std::map<std::string, TwoImages, std::less<>> itemMap_;
  std::map<std::string, TwoImages, std::less<>> figureMap_;
  Display display_;
  std::map<std::pair<std::string, std::string>, util::Sprite> spriteMap_;
  std::map<std::string, platform::Image, std::less<>> lineMap_;
  // The shown characters' sprites and speech lines, in Show order (pointers
  // into the maps above, which never drop an entry).
  std::vector<std::pair<util::Sprite*, const platform::Image*>> shown_;
  util::TickState slideTick_;
  util::TickState bgTick_;
  // Built by NewDay; optional only so the drawer needs no default-built component.
  std::optional<day::Header> header_;
  std::optional<day::Footer> footer_;
  std::optional<day::Gift> gift_;
  modaldrawer::Windows windows_;
  util::Animation shiftAnimation_;
  cake::Cake openCake_;
  util::SlideEffect yorieSlideEffect_;
  std::vector<std::string> openActions_;
  std::optional<util::Animation> cutin_;
  std::string lastCutin_;
  util::FX swallowFX_, squeezeFX_;
  mutable util::CosmeticRandom jitter_;
};

// Loads every fixed asset of the day screen; the first load error is returned.
util::Result<Day> NewDay(const state::Day& state);

}  // namespace game::drawer
