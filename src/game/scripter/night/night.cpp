/*
 * Runs a night's script together with the shared misc script, which holds the scold scenes,
 * through the core's walk. Load fills both pages and one label table. Exec clears the offered
 * replies and walks to the next continuous line, while ownEffect fills Candidates, Cake and
 * Actions and follows jumps. Answer judges the reply to that line: it starts a scold scene on the
 * misc page, reports a death, follows a question's branch label or steps on with Next. originID_
 * marks where the current exchange began, and an "origin" jump in a scold scene returns there with
 * the cake and actions saved when the scene began.
 */
#include "game/scripter/night/night.h"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

namespace game::scripter {

namespace {

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Gives the strings used both as save-data scold keys and as the option of misc "scold" labels; a
// value outside the enum gives an empty string.
std::string_view Name(ScoldKind k) {
  switch (k) {
    case ScoldKind::WrongAnswer: return kWrongAnswer;
    case ScoldKind::Silent: return kSilent;
    case ScoldKind::Early: return kEarly;
    case ScoldKind::Noisy: return kNoisy;
  }
  return "";
}

util::Status Night::Load() {
  TRY_ASSIGN(auto main, script::LoadNightCSV(*Loader, ID, Lang));
  TRY_ASSIGN(auto misc, script::LoadNightMiscCSV(*Loader, Lang));
  // Branch labels come from either page, but skit keys come only from the main page and misc keys
  // only from the misc page, so a jump can never land in a scold scene.
  SetScripts(std::move(main), std::move(misc), [](Page page, const script::NightScript& c) -> std::optional<LabelKey> {
    if (const auto* l = std::get_if<script::Label>(&c)) return LabelKey{Type(NightLabel::Branch), l->Name, l->Option};
    if (page == Page::Main)
      if (const auto* k = std::get_if<script::Skit>(&c)) return LabelKey{Type(NightLabel::Skit), k->ID};
    if (page == Page::Misc)
      if (const auto* m = std::get_if<script::Misc>(&c)) return LabelKey{Type(NightLabel::Misc), m->Name, m->Option};
    return std::nullopt;
  });
  return {};
}

bool Night::Exec(state::Night& s) {
  // Each continuous line is offered exactly the replies set up since the previous one.
  Candidates.clear();
  IsQuestion = false;
  isOver_ = Core::Exec(s, own());
  // A walk that ends inside the misc script has not finished the night.
  if (PlayingMisc()) isOver_ = false;
  return isOver_;
}

bool Night::Next(state::Night& s) {
  if (PlayingMisc()) {
    PlayMisc(CurrentMiscID() + 1);
  } else {
    // originID_ moves only while the main script advances, so a scold scene's "origin" always
    // means the start of the exchange that was interrupted.
    originID_ = Position() + 1;
    SetCurrentID(originID_);
  }
  return Exec(s);
}

const script::NightScript& Night::Current() const {
  if (const auto* line = CurrentLine()) return *line;
  util::Panic("failed to get current script");
}

void Night::ownEffect(const script::NightScript& c) {
  std::visit(
      [this](const auto& k) {
        using T = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<T, script::Skit>) {
          CurrentSkitID = k.ID;
        } else if constexpr (std::is_same_v<T, script::Allow>) {
          // Every visible reply becomes a candidate, allowed only if listed; for example Visibles
          // {a, b} with Alloweds {b} gives (a, false), (b, true).
          for (const auto& v : k.Visibles) Candidates.push_back({v, contains(k.Alloweds, v)});
        } else if constexpr (std::is_same_v<T, script::Q>) {
          IsQuestion = true;
          // "nop" is never visible, so it never becomes a candidate.
          for (const auto& v : k.Visibles) Candidates.push_back({v, contains(k.Availables, v)});
        } else if constexpr (std::is_same_v<T, script::Cake>) {
          Cake = k.Name;
        } else if constexpr (std::is_same_v<T, script::Action>) {
          // Each action line replaces the list rather than adding to it.
          Actions.assign(1, "default");
          Actions.insert(Actions.end(), k.Names.begin(), k.Names.end());
        } else if constexpr (std::is_same_v<T, script::Jump>) {
          jump(k.Destination);
        }
      },
      c);
}

void Night::jump(const std::string& dest) {
  if (dest == "origin") {
    // Outside a scold scene there is nothing to return from; replaying from
    // the origin there would walk into this jump again without end.
    if (!PlayingMisc()) return;
    // The step after this effect moves onto the origin line.
    ReturnToMain(originID_ - 1);
    // These restore the values saved in Answer before the scene started.
    Cake = originalCake_;
    Actions = originalActions_;
    return;
  }
  // When the destination has no target, the walk simply goes on past the jump.
  if (auto target = JumpTarget(LabelTable(), Type(NightLabel::Skit), dest, CurrentSkitID)) SetCurrentID(*target);
}

Verdict Night::Answer(state::Night& s, const resource::CandidateID& id, bool isTimingOK, savedata::Scolds& scolds) {
  // Only replies to lines that ask nothing and offer candidates are counted; an empty reply resets
  // the run.
  if (!IsQuestion && !Candidates.empty()) AnswerCount = id.empty() ? 0 : AnswerCount + 1;

  std::optional<ScoldKind> reason;
  auto picked = std::find_if(Candidates.begin(), Candidates.end(), [&](const Candidate& c) { return c.ID == id; });
  // The checks run in order, so a disallowed pick made too early counts as WrongAnswer. An id not
  // among Candidates is never a wrong answer. Noisy needs the third reply in a row: the count goes
  // 1, 2, then 3, which is above 2.
  if (!id.empty() && picked != Candidates.end() && !picked->IsAllowed)
    reason = ScoldKind::WrongAnswer;
  else if (id.empty() && IsQuestion)
    reason = ScoldKind::Silent;
  else if (!id.empty() && !isTimingOK)
    reason = ScoldKind::Early;
  else if (!id.empty() && !IsQuestion && AnswerCount > 2)
    reason = ScoldKind::Noisy;

  if (reason) {
    std::string r(Name(*reason));
    scolds.Add(r);
    // After a noisy scold, the next reply starts a new run from zero.
    if (reason == ScoldKind::Noisy) AnswerCount = 0;
    // The count the save data reports for this reason after Add decides the outcome: 0 plays the
    // scene, anything else means death.
    if (scolds[r] == 0) {
      auto scene = LabelTable().Find(Type(NightLabel::Misc), "scold", r);
      if (!scene) util::Panic(fmt::format("no scold scene found: {}", r));
      ScoldReason = *reason;
      // An offence inside a scold scene keeps the main script's picture.
      if (!PlayingMisc()) {
        originalCake_ = Cake;
        originalActions_ = Actions;
      }
      PlayMisc(*scene);
      // This runs the scene up to its first continuous line; the empty verdict means she lives.
      Exec(s);
      return {};
    }
    Cake = "desk-up";
    return {reason};
  }

  // Branches are main-script labels; inside a scold scene the scene goes on.
  if (IsQuestion && !PlayingMisc()) {
    // A question reply without its own label falls through to Next, just like an ordinary reply.
    if (auto label = LabelTable().Find(Type(NightLabel::Branch), CurrentSkitID, id)) {
      SetCurrentID(*label);
      Exec(s);
      return {};
    }
  }
  Next(s);
  return {};
}

std::optional<script::GoTo> Night::DefaultDestination() const {
  if (const auto* g = First<script::GoTo>()) return *g;
  return std::nullopt;
}

std::vector<script::NightScript> Night::Instants() const {
  std::vector<script::NightScript> out;
  // These are copies of the main page's lines, so callers do not hold pointers into the script.
  if (const auto& lines = Scripts())
    for (const auto& c : *lines)
      if (!IsContinuous(c)) out.push_back(c);
  return out;
}


}  // namespace game::scripter
