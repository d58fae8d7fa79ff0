#include "game/scripter/day/day.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace game::scripter {

namespace {

std::optional<LabelKey> dayLabel(Page, const script::DayScript& line) {
  if (const auto* l = std::get_if<script::Label>(&line))
    return LabelKey{LabelType(DayLabel::Label), l->Name, l->Option, l->Suboption};
  if (const auto* k = std::get_if<script::Skit>(&line)) return LabelKey{LabelType(DayLabel::Skit), k->ID};
  if (const auto* e = std::get_if<script::Else>(&line)) return LabelKey{LabelType(DayLabel::Block), e->ID, "else"};
  if (const auto* e = std::get_if<script::End>(&line)) return LabelKey{LabelType(DayLabel::Block), e->ID, "end"};
  return std::nullopt;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

util::Status Day::Load() {
  SetScripts(nullptr);  // a failed load leaves no script, not the last day's
  TRY_ASSIGN(auto loaded, script::LoadDayCSV(*Loader, ID, Lang));
  SetScripts(std::move(loaded), nullptr, dayLabel);
  return {};
}

bool Day::Exec(state::Day& owner) {
  IsFlashing = false;
  return Core::Exec(owner, own());
}

bool Day::Next(state::Day& owner) {
  IsFlashing = false;
  return Core::Next(owner, own());
}

// The core replays the backlog: the lines before the previous line of
// dialogue restore only lasting state, the last ones run in full so that a
// pending select or pick, a flash or a scene change happen again. The path
// through ifs, jumps and labels is the recorded one. The choices made in the
// current skit are read back from the labels that followed its selects and
// picks, so that a survivor already talked to stays so after a load.
void Day::Resume(state::Day& owner) {
  resuming_ = true;
  choicePending_ = false;
  Core::Resume(owner, own());
  resuming_ = false;
  choicePending_ = false;
}

void Day::ownEffect(const script::DayScript& line, bool inHistory) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, script::Skit>) {
          // A skit run again (a jump "back") keeps the survivors talked to.
          if (c.ID != CurrentSkitID) {
            TalkedSurvivors.clear();
            CurrentSkitID = c.ID;
          }
        } else if constexpr (std::is_same_v<T, script::Label>) {
          if (resuming_ && choicePending_ && c.Name == CurrentSkitID) {
            choicePending_ = false;
            // A pick's ("other", "other") label does not say who received the item.
            if (!c.Option.empty() && c.Option != "other" && !contains(TalkedSurvivors, c.Option))
              TalkedSurvivors.push_back(c.Option);
          }
        } else if constexpr (std::is_same_v<T, script::Select> || std::is_same_v<T, script::Pick>) {
          if (resuming_) choicePending_ = true;
          if (!inHistory) SelectState = std::is_same_v<T, script::Select> ? Pending::Select : Pending::Pick;
        } else if constexpr (std::is_same_v<T, script::If>) {
          if (inHistory) return;
          if (c.Predicate != script::IfPredicate::TalkedTo) util::Panic("unreachable");
          if (contains(TalkedSurvivors, c.Object)) return;
          // Without an else or end line the walk goes on into the if-branch.
          if (auto to = SkipIfBranch(LabelTable(), LabelType(DayLabel::Block), c.ID)) SetCurrentID(*to);
        } else if constexpr (std::is_same_v<T, script::Else>) {
          if (inHistory) return;
          if (auto to = SkipElseBranch(LabelTable(), LabelType(DayLabel::Block), c.ID)) SetCurrentID(*to);
        } else if constexpr (std::is_same_v<T, script::Jump>) {
          if (inHistory) return;
          if (auto to = JumpTarget(LabelTable(), LabelType(DayLabel::Skit), c.Destination, CurrentSkitID)) SetCurrentID(*to);
        }
      },
      line);
}

const script::DayScript* Day::Current() const {
  if (const auto* line = CurrentLine()) return line;
  for (int i = LastContinuousID() - 1; i >= 0; --i)
    if (const auto* line = Core::At(Page::Main, i); line && IsContinuous(*line)) return line;
  return nullptr;
}

const script::Say* Day::CurrentSay() const {
  const auto* line = Current();
  return line ? std::get_if<script::Say>(line) : nullptr;
}

const script::Interrupt* Day::CurrentInterrupt() const {
  const auto* line = Current();
  return line ? std::get_if<script::Interrupt>(line) : nullptr;
}

const script::Say* Day::LastSay() const {
  const int last = std::min(CurrentID(), Scripts() ? static_cast<int>(Scripts()->size()) - 1 : -1);
  for (int i = last; i >= 0; --i)
    if (const auto* say = std::get_if<script::Say>(Core::At(Page::Main, i))) return say;
  return nullptr;
}

const script::Say* Day::At(const savedata::ScriptKey& key) const {
  auto parsed = savedata::Parse(key);
  if (!parsed.ok || parsed.page != PageName(Page::Main)) return nullptr;
  const auto* line = Core::At(Page::Main, parsed.index);
  return line ? std::get_if<script::Say>(line) : nullptr;
}

std::vector<const script::DayScript*> Day::Instants() const {
  std::vector<const script::DayScript*> out;
  if (Scripts())
    for (const auto& line : *Scripts())
      if (!IsContinuous(line)) out.push_back(&line);
  return out;
}

std::optional<script::GoTo> Day::DefaultDestination() const {
  if (const auto* g = First<script::GoTo>()) return *g;
  return std::nullopt;
}

bool Day::IsTalkable(const std::string& id) const {
  return SelectState == Pending::Select && !contains(TalkedSurvivors, id) &&
         LabelTable().Find(LabelType(DayLabel::Label), CurrentSkitID, id).has_value();
}

bool Day::SubmitSelect(const std::string& face) {
  auto line = LabelTable().Find(LabelType(DayLabel::Label), CurrentSkitID, face);
  if (!line) return false;
  SetCurrentID(*line);
  TalkedSurvivors.push_back(face);
  SelectState = Pending::Nothing;
  return true;
}

std::optional<int> Day::PickLabel(const std::string& face, const std::string& item) const {
  const Labels& labels = LabelTable();
  if (auto line = labels.Find(LabelType(DayLabel::Label), CurrentSkitID, face, item)) return line;
  if (auto line = labels.Find(LabelType(DayLabel::Label), CurrentSkitID, face, "other")) return line;
  return labels.Find(LabelType(DayLabel::Label), CurrentSkitID, "other", "other");
}

void Day::SubmitPick(const std::string& face, const std::string& item) {
  TalkedSurvivors.push_back(face);
  SelectState = Pending::Nothing;
  auto line = PickLabel(face, item);
  if (!line) util::Panic(fmt::format("no possible label found: {} {}", face, item));
  SetCurrentID(*line);
}

void Day::SubmitJudge(const std::string& target) {
  const Labels& labels = LabelTable();
  auto line = labels.Find(LabelType(DayLabel::Label), CurrentSkitID, target);
  if (!line) line = labels.Find(LabelType(DayLabel::Label), CurrentSkitID, "nop");
  if (line) SetCurrentID(*line);
}


}  // namespace game::scripter
