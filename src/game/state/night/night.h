#pragma once
// The night scene's logic. Each continuous line of the night script becomes a
// whisper: the heroine's words float in letter by letter, stay fully visible,
// then float out; a wait or an animation is a whisper without text that lasts
// its ticks. Up to three replies drift on the screen and the player may click
// one at any time; when the whisper ends, the last reply clicked (and whether
// it was clicked after the words had finished floating in) is judged by the
// scripter. Around that: the intro card with the menu and the exit question,
// fast-forward, and the death stages up to the game-over screen and its retry.
//
// A plain value: the scripter's effects take the state they act on, so a copy
// (the drawer's, a test's) updates itself only.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "game/layout/night/night.h"
#include "game/resource/music_player.h"
#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/script/script.h"
#include "game/scripter/night/night.h"
#include "game/util/phase.h"
#include "platform/input.h"
#include "game/util/tick.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

namespace game::state {

enum class WhisperStatus : int { FloatingIn = 0, FullyVisible = 1, FloatingOut = 2, NoText = 3 };
// "FloatingIn", "FullyVisible", "FloatingOut", "NoText"; "Unknown" otherwise.
std::string_view Name(WhisperStatus s);

enum class DeathStatus : int { Alive = 0, Shifting = 1, Dying = 2, GameOver = 3 };
// "alive", "shifting", "dying", "gameover"; "" otherwise.
std::string_view Name(DeathStatus s);

// The intro card shows until clicked, then slides away (Night::kIntroFadeTicks).
enum class IntroPhase : int { Card = 0, Fading = 1 };

enum class ExpressionVariant : int { Waiting = 0, Vocal = 1, Shut = 2 };
// "Waiting", "Vocal", "Shut".
std::string_view Name(ExpressionVariant v);

struct Whisper {
  int ID = 0;                // the scripter's CurrentID() when built
  std::u32string ShownMsg;   // shown so far, line breaks included
  std::string FullMsg;       // the line's text, wrapped
  WhisperStatus Status = WhisperStatus::FloatingIn;
  // Ticks in the stage; no stage before the first update.
  util::PhaseTimer<std::optional<WhisperStatus>> StageTick;
  util::TickCounter TotalTick;  // ticks since built
  int WaitFrames = 0;           // the line's Frames()
  // TotalTick when the last letter appeared; -1 until then. The line counts
  // as shown once that letter has landed (Night::kLetterLandTicks later).
  int AllShownAt = -1;

  std::u32string fullRunes;  // FullMsg as code points
};

// The reply picked for the current whisper.
struct Answer {
  resource::CandidateID ID;  // empty: nothing picked
  WhisperStatus Timing = WhisperStatus::FloatingIn;
  // Picked once the words had all landed, not while they floated in.
  bool OnTime() const { return Timing > WhisperStatus::FloatingIn; }
};

struct Death {
  DeathStatus Status = DeathStatus::Alive;
  // Ticks in the status, counted from the update after it began; no status
  // before the first update.
  util::PhaseTimer<std::optional<DeathStatus>> Tick;
  scripter::ScoldKind Reason = scripter::ScoldKind::WrongAnswer;  // once not alive
};

class Night {
 public:
  // Intro card fade, death stages (updates).
  static constexpr int kIntroFadeTicks = 45;
  static constexpr int kShiftingTicks = 60;
  static constexpr int kDyingTicks = 70;
  // The game-over screen cuts to black this many updates in, and the death
  // music starts with it.
  static constexpr int kCutToBlackAt = 45;
  // A letter of the whisper drops into its place over this many whisper
  // ticks from the update it appears in.
  static constexpr int kLetterLandTicks = 12;
  // Once the line floats out, letter i (in the order shown, line breaks
  // left out) rises away over this many whisper ticks from i ticks on; the
  // stage lasts the line's bytes plus this.
  static constexpr int kLetterFloatOutTicks = 30;
  // Replies are on screen from this whisper tick on (two thirds of a second
  // into each line).
  static constexpr int kRepliesFrom = 20;

  util::TickCounter Tick;  // every update
  menustate::Menu Menu;    // reachable only from the intro card
  bool IsLoaded = false;
  int ID = 0;
  bool IsIntro = false;
  util::PhaseTimer<IntroPhase> IntroTick;
  savedata::Scolds Scolds;  // the save data's, taken by the first Load; the state's since
  scripter::Night Scripter;
  util::TickState CakeTick;  // name: Scripter.Cake; ticks since it changed
  state::Whisper Whisper;
  state::Answer Answer;
  // Candidate i of Scripter.Candidates drifts at position i.
  std::vector<layout::night::Candidate> CandidatePositions;
  state::Death Death;
  // The music the script and the death asked for; the scene carries it out.
  resource::SoundRequests Sound;
  bool IsSkipping = false;
  std::optional<script::GoTo> Destination;       // the scene wrapper leaves for it
  std::optional<confirmstate::Confirm> ExitConfirm;  // "exit"
  // The reply the arrow keys point at (an index of Scripter.Candidates, the
  // ring drawn around it), -1 for none; Return answers it. Number keys
  // answer the reply of that number in the same order.
  int FocusedReply = -1;
  // The intro card's button the keys point at ("save", "load", "settings",
  // "quit"), "" for none; Return presses it.
  std::string FocusedNav;
  // The reply a key picked in this update ("" for none), for the event log.
  resource::CandidateID KeyPicked;
  // Whisper.TotalTick when the line began to float out; 0 while a line floats
  // in. Kept through lines without text, whose replies sink by it.
  int WhisperFloatedOutAt = 0;

  // Before every update; only the first call does anything. It takes the
  // save data's scolds and backlog, reads the night number from the progress
  // ("failed to convert night scene name to int: <cause>"), loads the scripts
  // (their error unchanged), registers the state's effects and shows the
  // intro card. From then on the state owns the scolds and the backlog.
  util::Status Load(const savedata::Data& data);
  // Writes the scolds and the backlog into the save data (for a slot save,
  // a retry or leaving); nothing before the first Load.
  void Save(savedata::Data& data) const;
  // Live reload: reads the scripts again (positions kept) and starts the
  // current exchange over: the lines from where the walk to the current line
  // began run again (its replies, pose, cake) and the line floats in from its
  // start. In a scold scene or a death only the scripts are replaced.
  util::Status ReloadScripts();
  // One update. The menu window's errors are logged, not returned: the card
  // stays usable without a slot list.
  util::Status Update(const frame::Frame& f);
  // Set by each update: the player clicked the retry button of the game-over
  // screen, and the scene wrapper starts the night over.
  bool ShouldReset = false;

  // The reply under the cursor, empty for none: of the replies on screen,
  // the one drawn on top (the later one, where two overlap).
  resource::CandidateID GetHoveredCandidate(const platform::InputSnapshot& in) const;
  // How far below their drift centres the replies are drawn, in logical
  // units, `ahead` whisper ticks from now: rising into place while the words
  // come and stay, sinking once they go. None while no reply is on screen:
  // the first ticks of a line, once they have sunk away, and from the death's
  // dying stage on. Reply i is drawn, and hit, around
  // (Cx, Cy + ReplyDrop()) of CandidatePositions[i], in the order of
  // Scripter.Candidates; RepliesShown() of them.
  std::optional<double> ReplyDrop(int ahead = 0) const;
  std::size_t RepliesShown() const { return std::min(CandidatePositions.size(), Scripter.Candidates.size()); }
  // Vocal while the heroine is talking, else Shut.
  ExpressionVariant GetExpressionVariant() const;
  bool IsTalking() const;

  // Whisper timers advance by this much an update: 4 while skipping.
  int Speed() const { return IsSkipping ? 4 : 1; }
  int LettersPerRow() const;
  int FloatInTicksPerLetter() const;
  int FloatInDuration() const;
  int FullyVisibleDuration() const;
  int FloatOutDuration() const;
  // How far the line has come: rising from 0 to 1 while it floats in, falling
  // back to 0 while it floats out, 1 in between. The replies fade by it.
  double WhisperProgress() const;

  bool IsDying() const { return Death.Status == DeathStatus::Dying || Death.Status == DeathStatus::GameOver; }
  bool IsSkippable() const { return Death.Status == DeathStatus::Alive || Death.Status == DeathStatus::Shifting; }
  bool IsIntroFading() const { return IntroTick.phase == IntroPhase::Fading; }
  bool IsSkipButtonHovered(const platform::InputSnapshot& in) const;
  bool IsResetHovered(const platform::InputSnapshot& in) const;

  // The current line of the script (nullptr before one is reached).
  const script::NightScript* CurrentLine() const { return Scripter.CurrentLine(); }

 private:
  void registerEffects();
  void endIfOver();
  void buildWhisper();
  bool updateWhisper();
  void followFloatOut();
  void forward();
  void updateCandidates(const platform::InputSnapshot& in);
  void pickByKey(const platform::InputSnapshot& in);
  void updateSkipping(const platform::InputSnapshot& in);
  void updateIntro(const frame::Frame& f);
  bool updateDeath(const platform::InputSnapshot& in);
  // The first n letters are due: shows them; true once all of the text shows.
  bool reveal(int n);

  bool executed_ = false;
};

}  // namespace game::state
