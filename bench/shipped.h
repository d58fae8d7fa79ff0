#pragma once
// What the scene benchmarks share: the shipped English game at 1920x1080,
// set up once per program, and the night player who clicks a good reply.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/state/night/night.h"
#include "game/util/uitext.h"
#include "platform/audio.h"
#include "platform/input.h"

namespace bench {

// Settings, resources and UI texts for "en" at 1920x1080. Sounds go to a
// manual context: started and counted, never heard.
inline void UseShippedGame() {
  static bool done = [] {
    platform::audio::NewManualContext(platform::audio::kSampleRate);
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    game::settings::Current.Resolution = "1920x1080";
    if (!game::resource::Load("en") || !util::LoadUIText("en")) std::abort();
    return true;
  }();
  (void)done;
}

// The input of a night player on update `tick` (counted from 1): the card is
// clicked away on the second update; a reply acceptable for the line is
// clicked once it is fully shown (remarks only while fewer than two were
// answered in a row).
inline platform::InputSnapshot NightPlayerInput(const game::state::Night& s, int tick) {
  platform::InputSnapshot in;
  if (tick == 2) {
    in.cursorX = 200;
    in.cursorY = 600;
    in.left.released = true;
  } else if (!s.IsIntro && s.Whisper.Status == game::state::WhisperStatus::FullyVisible && s.Answer.ID.empty() &&
             (s.Scripter.IsQuestion || s.Scripter.AnswerCount < 2)) {
    const std::size_t k = std::min(s.Scripter.Candidates.size(), s.CandidatePositions.size());
    for (std::size_t i = 0; i < k; ++i) {
      if (!s.Scripter.Candidates[i].IsAllowed) continue;
      in.cursorX = static_cast<int>(s.CandidatePositions[i].Cx * 2);
      in.cursorY = static_cast<int>(s.CandidatePositions[i].Cy * 2);
      in.left.released = true;
      break;
    }
  }
  return in;
}

}  // namespace bench
