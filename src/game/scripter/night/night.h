#pragma once
// The night scripter: walks a night's script and the shared misc script (one
// scold scene per kind of offence), keeps the replies offered for the current
// line and judges the reply given when a line ends.
//
// Built on the shared core: the misc script is the core's second page
// ("misc-N" in the backlog), and labels of both scripts share one table
// (later lines win), by kind:
//   {Skit, skit ID}              a skit line of the main script
//   {Branch, skit ID, reply}     a label line of either script
//   {Misc, name, option}         a misc line ("scold", reason)
// The scripter's own effects (skit, allow, q, cake, action, jump) run through
// the core's hook before the state's effects (goto, play).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/script/script.h"
#include "game/scripter/core/core.h"

namespace game::state {
class Night;
}

namespace game::scripter {

// The kinds of the night's label keys (the core's LabelKey::Type). The day
// numbers its own kinds otherwise.
enum class NightLabel : int { Skit = 0, Branch = 1, Misc = 2 };
constexpr int Type(NightLabel k) { return static_cast<int>(k); }

// The scold reasons the judge gives, as the scripts, the save data and the
// scold catalogue name them.
enum class ScoldKind : int { WrongAnswer, Silent, Early, Noisy };
inline constexpr std::string_view kWrongAnswer = "wrong_answer";
inline constexpr std::string_view kSilent = "silent";
inline constexpr std::string_view kEarly = "early";
inline constexpr std::string_view kNoisy = "noisy";
std::string_view Name(ScoldKind k);

// A reply offered for the current line.
struct Candidate {
  resource::CandidateID ID;
  bool IsAllowed = false;  // picking it is acceptable
  bool operator==(const Candidate&) const = default;
};

// What Answer decided: the offence that killed, none while she lives.
struct Verdict {
  std::optional<ScoldKind> Death;
  bool operator==(const Verdict&) const = default;
};

class Night : public Core<script::NightScript, state::Night> {
 public:
  int ID = 0;  // night number (1 for night1.csv)
  std::shared_ptr<const script::NightLoader> Loader;
  std::string Lang;

  std::string CurrentSkitID;          // ID of the last skit line run
  std::vector<Candidate> Candidates;  // offered for the current line, in command order
  bool IsQuestion = false;            // a q ran since the last continuous line
  int AnswerCount = 0;                // replies in a row to lines that ask nothing
  ScoldKind ScoldReason = ScoldKind::WrongAnswer;  // of the last scold scene started
  std::string Cake;                   // the heroine's cake chosen by the script
  std::vector<std::string> Actions;   // "default" first once set

  // Loads the night's script and the misc script and indexes their labels;
  // the first loading error is returned unchanged and nothing is replaced.
  util::Status Load();

  // Runs lines from the current position up to the next continuous line;
  // true when the walk stopped at the end of the main script (see IsOver).
  bool Exec(state::Night& s);
  // One line on (the main script's next exchange begins there), then Exec.
  bool Next(state::Night& s);

  // The misc position while a scold scene plays; else the last continuous
  // main line, or the current position while none has been reached.
  int CurrentID() const { return CurrentContinuousID(); }
  // Index in the main script of the line being run or last run.
  int Position() const { return Core::CurrentID(); }
  // Where the current exchange began; a scold scene replays from there.
  int OriginID() const { return originID_; }
  // The last walk ran the main script's last line.
  bool IsOver() const { return isOver_; }

  // The current continuous line; HasCurrent() is false before one is reached
  // (Current() is then the fault "failed to get current script").
  bool HasCurrent() const { return CurrentLine() != nullptr; }
  const script::NightScript& Current() const;

  // Judges the reply to the line that has just ended: `id` empty when
  // nothing was picked, `isTimingOK` false when it was picked while the
  // words were still floating in. An acceptable reply moves on (to the
  // label of that reply at a question); a first offence of a kind plays its
  // scold scene; a repeated one reports death (and turns the cake to
  // "desk-up"). A scold reason without a scene in the misc script is the
  // fault "no scold scene found: <reason>".
  Verdict Answer(state::Night& s, const resource::CandidateID& id, bool isTimingOK, savedata::Scolds& scolds);

  // The first goto of the main script.
  std::optional<script::GoTo> DefaultDestination() const;
  // The instant lines of the main script, in file order.
  std::vector<script::NightScript> Instants() const;

 private:
  // The scripter's own effects; a walk caught in a loop names the file
  // (the night's or the misc script) and line.
  struct Own {
    Night* night;
    void operator()(const script::NightScript& c, bool) const { night->ownEffect(c); }
    [[noreturn]] void Loop(Page page, int index) const {
      const auto& l = *night->Loader;
      LoopFault(l.FS(), page == Page::Misc ? l.MiscPath(night->Lang) : l.Path(night->ID, night->Lang), index);
    }
  };
  Own own() { return {this}; }
  void ownEffect(const script::NightScript& c);
  void jump(const std::string& dest);

  int originID_ = 0;
  bool isOver_ = false;
  std::string originalCake_;
  std::vector<std::string> originalActions_;
};

}  // namespace game::scripter
