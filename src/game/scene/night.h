#pragma once
// Scene "night": runs the night state and drawer, starts the night over from
// the save data after the game-over screen's retry, and leaves through GoTo
// then Save when the script's goto (or the exit question) sets a destination.
// The state owns the scolds and the script's backlog once loaded; Save writes
// them into the save data (a slot save, the retry, leaving).
//
// A night cannot be quick-saved: it always starts from its intro card, where
// the menu's save writes the scolds and the backlog (Savable only).
//
// For the headless runner's event log it reports what happens, one event
// each (platform::EmitEvent):
//   night intro start          the intro card shows (first update, retry)
//   night intro end            the card has faded; the night proper begins
//   night menu MODE            the card's menu opened on save|load|settings, or "closed"
//   night line KEY             a line (or a wait) begins; KEY is its backlog
//                              key, "main-N" or "misc-N" (scold scenes)
//   night shown KEY            its words are all shown: replies count as on time
//   night pick ID TIMING       a reply was clicked (or picked by a key); TIMING
//                              "early" while the words float in, else "on-time"
//   night reply ID TIMING      the line ended and this reply was judged
//   night reply none           ... with nothing picked
//   night scold REASON         a first offence: its scold scene starts
//   night death REASON         a repeated offence: the death stages start
//   night gameover             the game-over screen with its retry button
//   night retry                retry clicked; "night intro start" follows
//   focus night reply ID       the keys point at reply ID; "focus night none"
//                              once it has gone
//   focus night nav NAME       the keys point at the card's button NAME, or
//                              "none"
#include <optional>
#include <string>
#include <utility>

#include "game/drawer/night/night.h"
#include "game/resource/resource.h"
#include "game/scene/wrapper.h"
#include "game/state/night/night.h"

namespace game::scene {

class Night : public Wrapper<state::Night, drawer::Night>, public Savable {
 public:
  explicit Night(std::string id) : ID(std::move(id)) {}
  util::Status Update(Game& game, const frame::Frame& f) override;
  void Save(savedata::Data& data) override { state.Save(data); }
  std::string Position() const override { return state.Scripter.PositionKey(); }

  // Where a click (in screen pixels) pressed on the next update picks reply
  // `id` on its release: inside the reply as drawn, with a small margin for
  // its movement, and outside the replies drawn over it, which take the click.
  // None while the reply is not offered, not on screen, or covered by the
  // ones drawn over it.
  std::optional<std::pair<int, int>> ReplyPoint(const resource::CandidateID& id) const {
    return ReplyPointIn(state, id);
  }
  static std::optional<std::pair<int, int>> ReplyPointIn(const state::Night& s, const resource::CandidateID& id);

  // Live reload: the state's scripts read again at the start of the current
  // exchange (state::Night::ReloadScripts); the drawer is built anew on the
  // next update, with the pictures as they are now.
  util::Status Reload() {
    TRY(state.ReloadScripts());
    DropDrawer();
    return {};
  }

  // Drawers built so far: one, and one more for each retry.
  int DrawersBuilt() const { return drawersBuilt_; }

  std::string ID;  // the night number; the state reads it from the save data

 private:
  // What an update changed that the event log reports.
  struct Seen {
    long long tick = 0;
    bool isIntro = false;
    bool asking = false;  // the exit question was open
    menustate::MenuMode menu;
    state::WhisperStatus whisper = state::WhisperStatus::FloatingIn;
    state::Answer answer;
    state::DeathStatus death = state::DeathStatus::Alive;
    int scolds = 0;  // scold kinds plus their statuses: grows with each scold
    int focus = -1;  // the reply the keys point at
    std::string nav;  // the card's button the keys point at
  };
  util::Status buildDrawer(const frame::Frame& f);
  Seen see() const;
  // The state's update, the music it asked for, and its events.
  util::Status step(const frame::Frame& f, resource::MusicPlayer& music);
  void report(const Seen& before, const platform::InputSnapshot& in) const;

  int drawersBuilt_ = 0;
};

}  // namespace game::scene
