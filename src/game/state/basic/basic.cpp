/*
 * Runs the story scene. Load takes the saved progress and, only on its first call, builds and
 * loads the scene's script and registers its effects; Update then drives each frame. Each update
 * runs the script's opening commands the first time, then advances the fade and the current line's
 * reveal, and turns keys, a held S or auto-advance into clicks. A click completes a partly shown
 * line before it moves the script on. Once a goto sets a destination, Destination reports it only
 * after the fade-out has finished.
 */
#include "game/state/basic/basic.h"

#include "game/settings/settings.h"
#include "game/util/debug.h"
#include "game/util/fade.h"
#include "game/util/reveal.h"
#include "platform/input.h"

namespace game::state {

util::Status Basic::Load(const savedata::Data& data) {
  // Known characters and the chapter come from the save on every call, even when the script is
  // already loaded.
  KnownCharacters = data.KnownCharacters.value_or(std::vector<std::string>{});
  chapter_ = data.Chapter;
  if (IsLoaded) return {};
  if (ID.starts_with("chapter")) FadeTick.Change(util::FadePhase::In);
  Scripter = scripter::Basic{};
  Scripter.Loader = std::make_shared<script::BasicCsvLoader>();
  Scripter.ID = ID;
  Scripter.Lang = settings::Current.Lang;
  TRY_WRAP(Scripter.Load(), "failed to load basic {} script", ID);
  registerHandlers();
  IsLoaded = true;
  return {};
}

// Effects take the state they act on: a copy's scripter changes the copy.
void Basic::registerHandlers() {
  Scripter.Register<script::GoTo>([](Basic& s, const script::GoTo& c) { s.destination_ = c; });
  Scripter.Register<script::Cake>([](Basic& s, const script::Cake& c) { s.Cake = c.Name; });
  Scripter.Register<script::Action>([](Basic& s, const script::Action& c) {
    s.Actions.assign(1, "default");
    s.Actions.insert(s.Actions.end(), c.Names.begin(), c.Names.end());
  });
  Scripter.Register<script::Know>([](Basic& s, const script::Know& c) { s.KnownCharacters.push_back(c.Target); });
  Scripter.Register<script::Play>([](Basic& s, const script::Play& c) { s.Sound.Ask(c); });
  Scripter.Register<script::Chapter>([](Basic& s, const script::Chapter& c) { s.chapter_ = c.ID; });
}

util::Status Basic::Update(const frame::Frame& f) {
  if (!IsInitialExecuted) {
    // The script's first commands run in the first update rather than at load, and only once.
    Scripter.Exec(*this);
    IsInitialExecuted = true;
  }
  const auto& in = f.Input;
  const auto speed = f.Settings.TextSpeed;
  FadeTick.Advance(1);
  updateDialogue(speed);
  const bool canHide = Scripter.HasCurrent() && !destination_;
  const bool used = Comforts.HandleInput(in, canHide, true);
  // Input that the comforts did not take counts as a click; holding S clicks on every update.
  if (!used && (platform::AnyKeyPressed(in) || in.KeyJustPressed(platform::Key::Space) || in.KeyHeld(platform::Key::S)))
    handleClick();
  if (Comforts.Due(isWaitingForClick(), dialogueState_.name, ShownMsg)) handleClick();
  if (util::DebugSkipToNextScene(in)) destination_ = Scripter.DefaultDestination();
  if (destination_ && util::FadeOutDone(FadeTick)) canGoToNextScene_ = true;
  return {};
}

void Basic::updateDialogue(settings::TextSpeed speed) {
  std::string key = std::to_string(Scripter.CurrentContinuousID());
  // A new continuous command restarts the line's count and starts unrevealed.
  if (dialogueState_.name != key) {
    ShouldMessageFullyShown = false;
    dialogueState_.Change(key);
  }
  dialogueState_.Advance(1);
  // A script without any continuous command shows nothing.
  if (!Scripter.HasCurrent()) {
    ShownMsg.clear();
    return;
  }
  const auto& cmd = Scripter.Current();
  // Waits count 30 updates a second and show nothing: a 2-second wait moves on when the count
  // reaches 60.
  if (const auto* wait = std::get_if<script::BasicWait>(&cmd)) {
    ShownMsg.clear();
    // A wait of 0 seconds would never come due: it ends at once.
    if (dialogueState_.t == std::max(wait->Seconds * 30, 1)) Scripter.Next(*this);
  } else if (const auto* center = std::get_if<script::Center>(&cmd)) {
    ShownMsg = center->Statement;
    ShouldMessageFullyShown = true;
  } else if (const auto* say = std::get_if<script::Say>(&cmd)) {
    // Lines spoken by "yorie" reveal a letter every 2 updates and all others every update, before
    // the text speed is applied.
    const auto pace = util::RevealPace{1, say->SpeakerID == "yorie" ? 2 : 1}.At(speed);
    pace.Due(dialogueState_, [&](int n) {
      auto [msg, complete] = getShownMsg(say->Statement, n);
      ShownMsg = std::move(msg);
      if (complete) ShouldMessageFullyShown = true;
    });
  }
}

std::pair<std::string, bool> Basic::getShownMsg(const std::string& statement, int n) {
  // Wrapped once per line of dialogue, then revealed from the same text.
  if (wrappedFor_ != dialogueState_.name) {
    // The cache is keyed by the dialogue key, so each new line is wrapped once and later updates
    // reuse it.
    wrapped_ = util::WrapForReveal(statement);
    wrappedFor_ = dialogueState_.name;
  }
  auto shown = util::RevealLetters(wrapped_, n, ShouldMessageFullyShown);
  return {std::string(util::Shown(wrapped_, shown)), shown.Complete};
}

void Basic::handleClick() {
  if (!Scripter.HasCurrent()) return;
  // Waits end only by time, so clicks on them do nothing.
  if (std::holds_alternative<script::BasicWait>(Scripter.Current())) return;
  // The first click completes the reveal; once a destination is set, clicks never move the script
  // on.
  if (!ShouldMessageFullyShown || destination_) {
    ShouldMessageFullyShown = true;
    return;
  }
  Scripter.Next(*this);
}

bool Basic::isWaitingForClick() const {
  if (!Scripter.HasCurrent() || destination_ || !ShouldMessageFullyShown) return false;
  const auto& cmd = Scripter.Current();
  return std::holds_alternative<script::Say>(cmd) || std::holds_alternative<script::Center>(cmd);
}

std::optional<script::GoTo> Basic::Destination() const {
  // The destination stays withheld until the fade-out after it has finished.
  if (canGoToNextScene_) return destination_;
  return std::nullopt;
}

void Basic::Save(savedata::Data& data) const {
  data.KnownCharacters = KnownCharacters;
  data.Chapter = chapter_;
}

// A quick save stores only the script's history keys.
void Basic::QuickSave(savedata::Data& data) const { data.Backlog = Scripter.Backlog.Keys(); }

}  // namespace game::state
