#include "game/state/intro/intro.h"

#include "game/savedata/savedata.h"
#include "game/util/reveal.h"
#include "game/util/uitext.h"
#include "platform/input.h"

namespace game::state {

int Intro::TicksPerLetter() const { return Lang == "en" ? 2 : 4; }

util::Status Intro::Update(const frame::Frame& f) {
  if (!isLoaded) {
    Lang = f.Settings.Lang;
    FrameTick.Change(0);
    // Only whether a slot file exists: reading thirty would stall the card.
    isSkippable = savedata::HasSlotFiles();
    isLoaded = true;
  }
  if (isSkippable && platform::AnyKeyPressed(f.Input)) IsSceneOver = true;

  FrameTick.Advance(1);
  const int n = FrameTick.phase;
  if (n < 0 || n >= static_cast<int>(kIntroFrames.size())) return {};  // past the last frame
  const auto& frame = kIntroFrames[n];
  if (FrameTick.IsOnce(frame.length)) {
    if (n + 1 > 6) IsSceneOver = true;
    FrameTick.Change(n + 1);
  }

  if (dialogueState.phase != n) {
    dialogueState.Change(n);
    ShownMsg.clear();
    FullMsg.clear();
    ShouldMessageFullyShown = false;
  }
  dialogueState.Advance(1);
  util::RevealPace pace{frame.delay + 20, TicksPerLetter()};
  pace.Due(dialogueState, [&](int k) {
    FullMsg = frame.key ? util::GetLocalizedText("intro", frame.key) : "";
    reveal(k);
  });
  return {};
}

void Intro::reveal(int k) {
  auto wrapped = util::WrapForReveal(FullMsg);
  // Once complete the caption stays whole (as a story line does).
  auto shown = util::RevealLetters(wrapped, k, ShouldMessageFullyShown);
  ShownMsg = util::Shown(wrapped, shown);
  if (shown.Complete) ShouldMessageFullyShown = true;
}

}  // namespace game::state
