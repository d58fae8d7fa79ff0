#pragma once
// The story scene's logic: reveals each line letter by letter, handles
// clicks, runs waits, keeps the picture's name and actions, and fades out
// for 30 updates once the script's goto has run.
//
// A plain value: the scripter's effects take the state they act on, so a
// copy (returned by value, or kept by a test) updates itself only.
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "game/frame/frame.h"
#include "game/resource/music_player.h"
#include "game/savedata/savedata.h"
#include "game/script/script.h"
#include "game/scripter/basic/basic.h"
#include "game/settings/settings.h"
#include "game/util/comfort.h"
#include "game/util/fade.h"
#include "game/util/tick.h"

namespace game::state {

class Basic {
 public:
  bool IsLoaded = false;
  bool IsInitialExecuted = false;
  std::string ID;
  scripter::Basic Scripter;
  util::FadeTimer FadeTick;
  std::string ShownMsg;
  std::string Cake;
  std::vector<std::string> Actions;
  bool ShouldMessageFullyShown = false;
  std::vector<std::string> KnownCharacters;
  util::Comforts Comforts;  // auto-advance and the hidden text
  // The music the script asked for; the scene carries it out.
  resource::SoundRequests Sound;

  util::Status Load(const savedata::Data& data);
  // One update of input and time; the one update contract of every state
  // (nothing in it fails today).
  util::Status Update(const frame::Frame& f);
  std::optional<script::GoTo> Destination() const;
  void Save(savedata::Data& data) const;
  void QuickSave(savedata::Data& data) const;

  const util::TickState& DialogueState() const { return dialogueState_; }
  const std::string& Chapter() const { return chapter_; }

 private:
  void registerHandlers();
  void updateDialogue(settings::TextSpeed speed);
  void handleClick();
  // A line of dialogue or a caption is fully shown and a click would move on.
  bool isWaitingForClick() const;
  // The wrapped statement's first n letters; spaces and line breaks are free.
  std::pair<std::string, bool> getShownMsg(const std::string& statement, int n);

  util::TickState dialogueState_;
  std::string wrapped_;     // the current line, wrapped for the dialogue box
  std::string wrappedFor_;  // the dialogue key wrapped_ belongs to
  std::string chapter_;
  std::optional<script::GoTo> destination_;
  bool canGoToNextScene_ = false;
};

}  // namespace game::state
