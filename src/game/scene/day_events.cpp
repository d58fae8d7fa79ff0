/*
 * Compares the day state on each update with the copies kept from the last one and emits one event
 * line for each change. Observe must run after the state's update. The fields start at values
 * under which the first Observe reports the card, an open select, a pick stage other than none,
 * the current line, every survivor and item, and so on. Leaving is called on its own when a
 * destination is due.
 */
#include "game/scene/day_events.h"

#include <fmt/format.h>

#include "platform/events.h"

namespace game::scene {

namespace {

void emit(const std::string& line) { platform::EmitEvent(line); }

const char* presence(bool present) { return present ? "present" : "absent"; }

}  // namespace

void DayEvents::Observe(const state::Day& day) {
  if (day.IsIntro && !intro_) emit("day card");
  if (!day.IsIntro && intro_) emit("day card done");
  intro_ = day.IsIntro;

  // A select opens, or is answered: the chosen survivor joins TalkedSurvivors.
  const auto select = day.Scripter.SelectState;
  const auto& talked = day.Scripter.TalkedSurvivors;
  // The answer is reported only when the select closes and TalkedSurvivors grew, naming the face
  // added last; a select closed without a choice emits nothing.
  if (selectState_ == scripter::Pending::Select && select != scripter::Pending::Select &&
      talked.size() > talked_ && !talked.empty())
    emit(fmt::format("day select {}", talked.back()));
  if (select == scripter::Pending::Select && selectState_ != scripter::Pending::Select) emit("day select");
  selectState_ = select;
  talked_ = talked.size();

  // Relies on the enum's order: a Dragging stage appends only the item, and Confirming and later
  // stages append the item and the face.
  if (const auto stage = day.PickStatus(); stage != pickStage_) {
    pickStage_ = stage;
    // The event names the stage by its number; the dragged item from
    // Dragging on, the receiver from Confirming on.
    const int n = static_cast<int>(stage);
    std::string line = fmt::format("day pick {}", n);
    if (n >= static_cast<int>(state::PickStage::Dragging)) line += " " + day.Gift.Pick.SelectedItem;
    if (n >= static_cast<int>(state::PickStage::Confirming)) line += " " + day.Gift.Pick.SelectedFace;
    emit(line);
  }

  // A change of the current ID is recorded even when it has neither a say nor an interrupt, and no
  // line is emitted then.
  if (int id = day.Scripter.CurrentID(); id != line_) {
    line_ = id;
    if (const auto* say = day.Scripter.CurrentSay())
      emit(fmt::format("day line {} {}", id, say->SpeakerID));
    else if (const auto* interrupt = day.Scripter.CurrentInterrupt())
      emit(fmt::format("day interrupt {}", interrupt->Name));
  }

  // The whole-vector compare skips the loop on an unchanged update. Only survivors that are new or
  // differ from their old entry (matched by ID) are emitted; a survivor that was removed gets no
  // line.
  if (day.Cast.Survivors != survivors_) {
    for (const auto& s : day.Cast.Survivors) {
      bool same = false;
      for (const auto& old : survivors_)
        if (old.ID == s.ID) {
          same = old == s;
          break;
        }
      if (!same)
        emit(fmt::format("day survivor {} {} {} {}", s.ID, s.Appeal, s.Health, presence(s.IsPresent)));
    }
    survivors_ = day.Cast.Survivors;
  }
  if (day.Cast.Inventory != inventory_) {
    for (const auto& it : day.Cast.Inventory) {
      bool same = false;
      for (const auto& old : inventory_)
        if (old.ID == it.ID) {
          same = old == it;
          break;
        }
      if (!same) emit(fmt::format("day item {} {}", it.ID, presence(it.IsPresent)));
    }
    inventory_ = day.Cast.Inventory;
  }

  if (day.Stage.IsOpen && !open_) emit("day open");
  open_ = day.Stage.IsOpen;
  // A pose line needs a non-empty pose. Clearing the pose is remembered without a line, so opening
  // again with the same pose reports it again.
  if (!day.Stage.OpenPose.empty() && (day.Stage.OpenPose != pose_ || day.Stage.OpenExpression != expression_))
    emit(fmt::format("day pose {} {}", day.Stage.OpenPose, day.Stage.OpenExpression));
  pose_ = day.Stage.OpenPose;
  expression_ = day.Stage.OpenExpression;
  if (day.Stage.PinchTarget != pinch_ && !day.Stage.PinchTarget.empty()) emit(fmt::format("day pinch {}", day.Stage.PinchTarget));
  pinch_ = day.Stage.PinchTarget;

  if (day.MenuWindow.Mode != menu_) {
    emit(fmt::format("day menu {}", day.MenuWindow.IsOpen() ? menustate::ModeName(day.MenuWindow.Mode) : "closed"));
    menu_ = day.MenuWindow.Mode;
  }
  if (day.Dialogue.IsHistoryOpen != history_) {
    emit(day.Dialogue.IsHistoryOpen ? "day history open" : "day history closed");
    history_ = day.Dialogue.IsHistoryOpen;
  }
  if (day.Focus != focus_) {
    emit(fmt::format("focus day {}", day.Focus.empty() ? "none" : day.Focus));
    focus_ = day.Focus;
  }
  // Only the start of the fade-out is emitted; its end only resets the flag.
  if (const bool fading = day.FadeTick.phase == util::FadePhase::Out; fading != fading_) {
    if (fading) emit("day fadeout");
    fading_ = fading;
  }
}

void DayEvents::Leaving(const script::GoTo& next) {
  emit(next.ID.empty() ? fmt::format("day destination {}", next.SceneName)
                       : fmt::format("day destination {} {}", next.SceneName, next.ID));
}

}  // namespace game::scene
