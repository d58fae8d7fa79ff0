#pragma once
// The story scripter: walks a story script, running instant commands through
// the effects the story state registered and stopping at each continuous
// command. Every executed position is recorded in the backlog ("main-<index>").
//
// Built on the shared core (scripter/core): effects take the story state
// they act on, which the state passes to Exec and Next.
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"
#include "game/script/script.h"
#include "game/scripter/core/core.h"

namespace game::state {
class Basic;
}

namespace game::scripter {

class Basic : public Core<script::BasicScript, state::Basic> {
 public:
  std::shared_ptr<const script::BasicLoader> Loader;
  std::string ID;
  std::string Lang;

  // Replaces the command list; effects and positions stay.
  util::Status Load();
  // The current continuous command; the fault "failed to get current script"
  // when neither the current nor the last continuous position holds one.
  const script::BasicScript& Current() const;
  // Whether Current() has an answer (a script may have no continuous command).
  bool HasCurrent() const { return CurrentLine() != nullptr; }
  // The script's first goto command.
  std::optional<script::GoTo> DefaultDestination() const;

};

}  // namespace game::scripter
