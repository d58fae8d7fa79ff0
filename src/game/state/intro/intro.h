#pragma once
// The timed picture story between the preface and the title: seven frames,
// two captions revealed letter by letter; skippable once a save exists.
#include <array>
#include <optional>
#include <string>

#include "base/errors.h"
#include "game/frame/frame.h"
#include "game/util/phase.h"

namespace game::state {

struct IntroFrame {
  int length;          // updates on screen
  const char* key;     // caption key in section "intro", nullptr for none
  int delay;           // updates before the picture shows; the caption starts 20 later
};

inline constexpr std::array<IntroFrame, 7> kIntroFrames{{
    {240, "frame0", 10},
    {222, "frame1", 5},
    {135, nullptr, 5},
    {60, nullptr, 15},
    {51, nullptr, 5},
    {42, nullptr, 5},
    {90, nullptr, 10},
}};

struct Intro {
  bool isLoaded = false;
  util::PhaseTimer<int> FrameTick;  // phase: the frame number, 0 to 6 (7 after the last)
  bool IsSceneOver = false;
  std::string ShownMsg;
  std::string FullMsg;
  bool isSkippable = false;
  util::PhaseTimer<std::optional<int>> dialogueState;  // phase: the frame whose caption is revealed
  bool ShouldMessageFullyShown = false;

  std::string Lang;  // the settings' language, taken on the first update

  util::Status Update(const frame::Frame& f);
  // Updates per letter: 2 in English, 4 otherwise.
  int TicksPerLetter() const;

 private:
  void reveal(int k);
};

}  // namespace game::state
