#include "game/scene/night.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/layout/screen/screen.h"
#include "game/scene/game.h"
#include "platform/events.h"
#include "platform/input.h"

namespace game::scene {

namespace {

int scoldCount(const savedata::Scolds& scolds) {
  int n = 0;
  for (const auto& [reason, status] : scolds) n += 1 + status;
  return n;
}

// The backlog key of the current line: "main-N", or "misc-N" in a scold scene.
std::string lineKey(const scripter::Night& s) {
  const auto page = s.PlayingMisc() ? scripter::Page::Misc : scripter::Page::Main;
  return savedata::NewScriptKey(std::string(scripter::PageName(page)), s.CurrentID());
}

const char* timing(const state::Answer& a) { return a.OnTime() ? "on-time" : "early"; }

}  // namespace

util::Status Night::Update(Game& game, const frame::Frame& f) {
  auto& data = game.SceneManager->SaveData;
  // The first update loads the state, which owns the scolds and the backlog
  // from then on; they go back into the save data only when the night is
  // saved, started over or left.
  TRY(state.Load(data));
  TRY(buildDrawer(f));
  TRY(step(f, game.SceneManager->Music));
  if (state.ShouldReset) {
    platform::EmitEvent("night retry");
    // The night starts over from the save data, scolds included, with a
    // fresh drawer, all on this update.
    state.Save(data);
    DropDrawer();
    TRY(buildDrawer(f));
    ResetState();
    TRY(state.Load(data));
    TRY(step(f, game.SceneManager->Music));
  }
  TRY(drawer->Update(state, f));
  if (state.Destination) {
    auto dest = *state.Destination;
    Leave(game, *this, dest.SceneName, dest.ID);
  }
  game.SceneManager->HandleSaveFromMenu(state.Menu);
  return {};
}

util::Status Night::buildDrawer(const frame::Frame& f) {
  TRY_ASSIGN(auto built, BuildDrawer([&] { return drawer::NewNight(f.Settings.Lang); }));
  if (built) ++drawersBuilt_;
  return {};
}

Night::Seen Night::see() const {
  return {state.Tick.Elapsed(), state.IsIntro,   state.ExitConfirm.has_value(), state.Menu.Mode,
          state.Whisper.Status, state.Answer,    state.Death.Status,            scoldCount(state.Scolds),
          state.FocusedReply,          state.FocusedNav};
}

util::Status Night::step(const frame::Frame& f, resource::MusicPlayer& music) {
  const Seen before = see();
  TRY(state.Update(f));
  state.Sound.CarryOut(music);
  report(before, f.Input);
  return {};
}

void Night::report(const Seen& before, const platform::InputSnapshot& in) const {
  const auto& s = state;
  if (before.tick == 0) {
    platform::EmitEvent("night intro start");
    platform::EmitEvent("night line " + lineKey(s.Scripter));
    return;
  }
  if (s.FocusedNav != before.nav)
    platform::EmitEvent("focus night nav " + (s.FocusedNav.empty() ? std::string("none") : s.FocusedNav));
  if (s.Menu.Mode != before.menu)
    platform::EmitEvent("night menu " + std::string(s.Menu.IsOpen() ? menustate::ModeName(s.Menu.Mode) : "closed"));
  if (before.isIntro && !s.IsIntro) platform::EmitEvent("night intro end");
  // The card and the exit question take the whole update.
  if (before.isIntro || before.asking) return;

  // A line ended: the whisper was built anew (its timers are at zero only
  // then) or the reply killed.
  const bool dead = before.death == state::DeathStatus::Alive && s.Death.Status != state::DeathStatus::Alive;
  const bool ended = before.death == state::DeathStatus::Alive && (dead || s.Whisper.TotalTick.Elapsed() == 0);
  if (ended) {
    const auto& a = before.answer;
    platform::EmitEvent(a.ID.empty() ? std::string("night reply none") : "night reply " + a.ID + " " + timing(a));
    if (dead) {
      platform::EmitEvent("night death " + std::string(scripter::Name(s.Death.Reason)));
    } else {
      if (scoldCount(s.Scolds) != before.scolds) platform::EmitEvent("night scold " + std::string(scripter::Name(s.Scripter.ScoldReason)));
      // A goto ends the night; its line is no whisper.
      if (!s.Destination) platform::EmitEvent("night line " + lineKey(s.Scripter));
    }
  } else if (before.whisper == state::WhisperStatus::FloatingIn &&
             s.Whisper.Status == state::WhisperStatus::FullyVisible) {
    platform::EmitEvent("night shown " + lineKey(s.Scripter));
  }
  // The click is judged after the whisper, so a pick on the update a line
  // ends belongs to the next line.
  if (in.left.released) {
    if (auto id = s.GetHoveredCandidate(in); !id.empty())
      platform::EmitEvent("night pick " + id + " " + timing(s.Answer));
  }
  if (!s.KeyPicked.empty()) platform::EmitEvent("night pick " + s.KeyPicked + " " + timing(s.Answer));
  if (s.FocusedReply != before.focus) {
    const auto n = static_cast<std::size_t>(s.FocusedReply);
    platform::EmitEvent(s.FocusedReply < 0 ? std::string("focus night none")
                                           : "focus night reply " + s.Scripter.Candidates[n].ID);
  }
  if (before.death != state::DeathStatus::GameOver && s.Death.Status == state::DeathStatus::GameOver)
    platform::EmitEvent("night gameover");
}

std::optional<std::pair<int, int>> Night::ReplyPointIn(const state::Night& s, const resource::CandidateID& id) {
  if (!s.IsLoaded || s.IsIntro || s.ExitConfirm || s.Menu.IsOpen() || s.Death.Status != state::DeathStatus::Alive)
    return std::nullopt;
  const auto& replies = s.Scripter.Candidates;
  const std::size_t n = s.RepliesShown();
  std::size_t target = n;
  for (std::size_t i = 0; i < n && target == n; ++i)
    if (replies[i].ID == id) target = i;
  if (target == n) return std::nullopt;

  // The press comes on the next update and the release, which picks, on the
  // one after: the reply must be on screen now and then, and the point inside
  // it and clear of the replies drawn over it at both. Between them it drifts
  // up to 0.6 units: keep 2 units inside its area and 2 units off the others'.
  const auto now = s.ReplyDrop();
  const auto then = s.ReplyDrop(2 * s.Speed());
  if (!now || !then) return std::nullopt;
  constexpr double kMargin = 2;
  constexpr double hw = layout::night::kCandidateHalfWidth, hh = layout::night::kCandidateHalfHeight;
  const double scale = layout::Scale();
  auto within = [&](const layout::night::Candidate& c, int x, int y, double grow) {
    for (double drop : {*now, *then})
      if (std::abs(x - c.Cx * scale) > (hw + grow) * scale || std::abs(y - (c.Cy + drop) * scale) > (hh + grow) * scale)
        return false;
    return true;
  };
  auto touches = [&](const layout::night::Candidate& c, int x, int y) {
    for (double drop : {*now, *then})
      if (std::abs(x - c.Cx * scale) <= (hw + kMargin) * scale &&
          std::abs(y - (c.Cy + drop) * scale) <= (hh + kMargin) * scale)
        return true;
    return false;
  };
  const auto& mine = s.CandidatePositions[target];
  const double cy = mine.Cy + (*now + *then) / 2;
  std::optional<std::pair<int, int>> best;
  double bestDistance = 0;
  for (double dy = -hh; dy <= hh; dy += 1) {
    for (double dx = -hw; dx <= hw; dx += 1) {
      const int x = static_cast<int>(std::lround((mine.Cx + dx) * scale));
      const int y = static_cast<int>(std::lround((cy + dy) * scale));
      if (!within(mine, x, y, -kMargin)) continue;
      bool covered = false;
      for (std::size_t j = target + 1; j < n && !covered; ++j) covered = touches(s.CandidatePositions[j], x, y);
      if (covered) continue;
      const double distance = dx * dx + dy * dy;  // nearest the centre: the middle of the drawn reply
      if (!best || distance < bestDistance) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace game::scene
