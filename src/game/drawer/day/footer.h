#pragma once
// The bottom of the day screen: the footer bars, the speaker's name and the
// revealed line, the click indicator, the skip and history icons with their
// labels and the voice blips; and the history window over the whole screen.
#include <string>
#include <vector>

#include "game/frame/frame.h"
#include "base/errors.h"
#include "game/state/day/day.h"
#include "game/util/animation.h"
#include "game/util/fx.h"
#include "game/util/tick.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer::day {

// Where the dialogue goes for a state: size class, wrap width in columns,
// top in logical units and the left edge of the message in screen pixels.
struct DialogueGeometry {
  int Layout = 1;
  int Columns = 0;
  int Top = 405;
  int MainWidth = 0;  // screen pixels
  int X0 = 0;         // screen pixels
};
// The large box of the open phase while the history is closed, the normal
// one otherwise (the history always uses the normal one).
DialogueGeometry GetDialogueGeometry(bool isOpen, bool isBacklog);

// What the footer reads of the day, in place: the dialogue and history, the
// stage (open view, interrupt, black frames), the names the player knows and
// the script's lines and backlog.
struct FooterView {
  const state::DayDialogue& Dialogue;
  const state::DayStage& Stage;
  const state::DayCast& Cast;
  const scripter::Day& Scripter;
  bool Suspended;  // the state's IsSuspended()

  FooterView(const state::Day& day)  // implicit: a day is viewed where it is
      : Dialogue(day.Dialogue), Stage(day.Stage), Cast(day.Cast), Scripter(day.Scripter),
        Suspended(day.IsSuspended()) {}
};

class Footer {
 public:
  // After the room or open-view update (never while the history is open).
  util::Status Update(const FooterView& state, const frame::Frame& f);
  // Takes what this update's draws read from outside the day: the cursor and
  // the language (Update takes them too; the day drawer also on the updates
  // it does not pass on, the history's).
  void Take(const frame::Frame& f) {
    cursorX_ = f.Input.cursorX;
    cursorY_ = f.Input.cursorY;
    if (lang_ != f.Settings.Lang) lang_ = f.Settings.Lang;
  }
  // The footer bar, the dialogue, the icons and the indicator.
  void Draw(platform::Screen& screen, const FooterView& state) const;
  // The history window; the caller draws it only while it is open.
  void DrawBacklog(platform::Screen& screen, const FooterView& state) const;

  // For tests: the drawer's own images.
  const util::Animation& NormalFooter() const { return normalFooter_; }
  const util::Animation& OpenedFooter() const { return openedFooter_; }
  const util::Animation& Indicator() const { return indicator_; }
  const util::Icon& SkipIcon() const { return skipIcon_; }
  const util::Icon& BacklogIcon() const { return backlogIcon_; }
  const util::Icon& XIcon() const { return xIcon_; }
  const platform::Image& BacklogBG() const { return backlogBG_; }

 private:
  int cursorX_ = 0, cursorY_ = 0;
  std::string lang_;
  friend util::Result<Footer> NewFooter();
  void drawDialogue(platform::Screen& screen, const FooterView& state, const DialogueGeometry& g) const;
  void drawIcons(platform::Screen& screen, const FooterView& state) const;
  void playVoice(const FooterView& state);
  // The history's wrapped statements, one per backlog entry ("" for other
  // lines), rebuilt when the backlog or the language changes.
  void refreshBacklogCache(const FooterView& state) const;

  platform::Face font_;
  util::Animation normalFooter_, openedFooter_, indicator_;
  util::Icon skipIcon_, backlogIcon_, xIcon_;
  platform::Image backlogBG_;
  util::FX survivorVoice_, yorieVoice_;
  util::TickState voiceTick_;

  mutable std::vector<std::string> backlogWrapped_;
  mutable std::vector<scripter::BacklogEntry> backlogCachedEntries_;
  mutable std::string backlogCachedLang_;
  mutable bool backlogCacheValid_ = false;
};

util::Result<Footer> NewFooter();

}  // namespace game::drawer::day
