#pragma once
// The day scripter: walks a day script, running instant commands through the
// effects the day state registered and stopping at each line of dialogue and
// each interrupt. It owns what depends on the order of lines: the labels, the
// skits, if/else/end blocks, jumps, the branch a select, a pick or a judge
// chooses, and the backlog of every visited line ("main-<index>").
//
// Built on the shared core (scripter/core): effects take the day state they
// act on, which the state passes to Exec, Next and Resume. The scripter's own
// effects (skit, if, else, jump, select, pick) run before the state's for
// each line, through the core's hook.
//
// Labels: {Label, skit, survivor, item} for label lines ("other" stands for
// any survivor or item, "nop" is the judge's target when nobody qualifies),
// {Skit, skit} for skit lines, {Block, block, "else"/"end"} for else and end
// lines. A key met again takes the later line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "game/savedata/savedata.h"
#include "game/script/script.h"
#include "game/scripter/core/core.h"

namespace game::state {
class Day;
}

namespace game::scripter {

// The kinds of the day's label table (the core keys labels by a number of
// each scene kind's own).
enum class DayLabel { Label, Skit, Block };
constexpr int LabelType(DayLabel kind) { return static_cast<int>(kind); }

// What waits for the player: nothing, a select (click a survivor) or a pick
// (give an item).
enum class Pending { Nothing, Select, Pick };

class Day : public Core<script::DayScript, state::Day> {
 public:
  std::shared_ptr<const script::DayLoader> Loader;
  int ID = 0;        // day number: 1 for "day1.csv"
  std::string Lang;  // language of the script files
  // ID of the last skit line run.
  std::string CurrentSkitID;
  Pending SelectState = Pending::Nothing;
  // Survivors chosen in selects and picks since the current skit began.
  std::vector<std::string> TalkedSurvivors;
  // A flash line ran during the current Exec (read by the drawer).
  bool IsFlashing = false;

  // Reads the script and indexes its labels; positions, backlog and effects
  // stay. The loader's error is returned unchanged.
  util::Status Load();

  // Runs lines from the position on until a line of dialogue or an interrupt
  // (false) or the script's last line (true).
  bool Exec(state::Day& owner);
  // One line on, then Exec.
  bool Next(state::Day& owner);
  // Rebuilds the day from Backlog after a load (see day.cpp).
  void Resume(state::Day& owner);

  // The current continuous command: the line at the position if continuous,
  // else the last continuous line reached, else the nearest continuous line
  // before it; nullptr when there is none.
  const script::DayScript* Current() const;
  const script::Say* CurrentSay() const;
  const script::Interrupt* CurrentInterrupt() const;
  // The last continuous line reached, or the position while none has been
  // (0 means nothing yet: a day script begins with an instant command).
  int CurrentID() const { return CurrentContinuousID(); }
  // The raw position: the line being run or last run.
  int Position() const { return Core::CurrentID(); }
  // The nearest say line at or before CurrentID(); nullptr when none.
  const script::Say* LastSay() const;
  // The say line a backlog key names; nullptr when it names another kind,
  // a line outside the script or is not a key.
  using Core::At;
  const script::Say* At(const savedata::ScriptKey& key) const;
  // Every instant line, in file order.
  std::vector<const script::DayScript*> Instants() const;
  // The script's first goto line.
  std::optional<script::GoTo> DefaultDestination() const;

  // A select is pending, `id` was not chosen since the skit began, and the
  // current skit has a label for it.
  bool IsTalkable(const std::string& id) const;
  // The player chose `face` in a select: the walk moves onto its label (the
  // caller then runs Exec, which starts at the label line). Without a label
  // nothing changes and the result is false (callers ask IsTalkable first).
  bool SubmitSelect(const std::string& face);
  // The player gave `item` to `face`: the walk moves onto the pick label of
  // the pair (getPickLabel); the caller then runs Exec. No label at all is
  // the fault "no possible label found: <face> <item>".
  void SubmitPick(const std::string& face, const std::string& item);
  // The judge chose `target` (a survivor or "nop"): the walk goes on after
  // its label. A target without a label falls back to "nop"; with neither
  // the walk goes on after the judge line.
  void SubmitJudge(const std::string& target);
  // The line index of the pick label of (face, item): (face, item), else
  // (face, "other"), else ("other", "other"); none when none exists.
  std::optional<int> PickLabel(const std::string& face, const std::string& item) const;

 private:
  // The scripter's own effects, run before the state's for each line; a
  // walk caught in a loop names the day's file and line.
  void ownEffect(const script::DayScript& line, bool inHistory);
  struct Own {
    Day* day;
    void operator()(const script::DayScript& line, bool inHistory) const { day->ownEffect(line, inHistory); }
    [[noreturn]] void Loop(Page, int index) const { LoopFault(day->Loader->FS(), day->Loader->Path(day->ID, day->Lang), index); }
  };
  Own own() { return {this}; }

  // While Resume replays: the select or pick whose answer the next label of
  // the current skit records.
  bool resuming_ = false;
  bool choicePending_ = false;
};

}  // namespace game::scripter
