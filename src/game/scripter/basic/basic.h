#pragma once
// The story scripter: walks a story script, running instant commands through
// the handlers the state registered and stopping at each continuous command.
// Every executed position is recorded in the backlog ("main-<index>").
//
// Handlers usually capture the state that registered them; the handler map
// is shared between copies of a scripter, and only the original executes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/savedata/savedata.h"
#include "game/script/script.h"
#include "base/errors.h"

namespace game::scripter {

class Basic {
 public:
  using Handler = std::function<void(const script::BasicScript&)>;

  std::shared_ptr<const script::BasicLoader> Loader;
  std::string ID;
  std::string Lang;
  std::vector<savedata::ScriptKey> Backlog;

  // Replaces the command list; handlers and positions stay.
  util::Status Load();
  // The current continuous command; the fault "failed to get current script"
  // when neither the current nor the last continuous position holds one.
  const script::BasicScript& Current() const;
  // Whether Current() has an answer (a script may have no continuous command).
  bool HasCurrent() const;
  int CurrentContinuousID() const { return lastContinuousID_ != 0 ? lastContinuousID_ : currentID_; }
  // Moves on by one command and runs to the next continuous one; true when the script is over.
  bool Next();
  bool Exec();
  // The script's first goto command.
  std::optional<script::GoTo> DefaultDestination() const;

  template <typename T>
  void Register(std::function<void(const T&)> effect) {
    if (!effectMap_) effectMap_ = std::make_shared<std::map<std::string, std::vector<Handler>>>();
    (*effectMap_)[std::string(mainWord<T>())].push_back([effect = std::move(effect)](const script::BasicScript& cmd) {
      const T* c = std::get_if<T>(&cmd);
      if (!c) util::Panicf("unexpected command for handler of {}", mainWord<T>());
      effect(*c);
    });
  }

  // Debug mode: would reload the script while it is edited; this build has
  // no copy of the scripts on disk, so it logs why and ends.
  void Watch() const;

  const script::BasicScripts& Scripts() const { return scripts_; }
  int CurrentID() const { return currentID_; }
  void SetScriptsForTest(script::BasicScripts s) { scripts_ = std::move(s); }

 private:
  template <typename T>
  static std::string_view mainWord() {
    return T::kWord;
  }
  bool isContinuousAt(int i) const;

  script::BasicScripts scripts_;
  int currentID_ = 0;
  int lastContinuousID_ = 0;
  std::shared_ptr<std::map<std::string, std::vector<Handler>>> effectMap_;
};

}  // namespace game::scripter
