#pragma once
// The day screen's header bar: chapter, date, the four buttons and one block
// per known survivor with a face that lights up and appeal and health
// counters that step towards the state's values.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "game/frame/frame.h"
#include "base/errors.h"
#include "game/layout/day/layout.h"
#include "game/savedata/savedata.h"
#include "game/state/day/day.h"
#include "game/util/animation.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer::day {

// A survivor's header icon: two frames at rest, the rest lit up.
struct Face {
  platform::Image current;
  util::Animation normal;
  util::Animation blink;
};
// From "images/faces/<id>"; at least three frames.
util::Result<Face> NewFace(const std::string& id, const std::string& lang);

// What the header reads of the day, in place: the survivors and their face
// timers, the interrupt that hides it, the history window, chapter and date.
struct HeaderView {
  const state::DayCast& Cast;
  const state::DayStage& Stage;
  const state::DayDialogue& Dialogue;
  const std::string& Chapter;
  std::chrono::sys_seconds Date;

  HeaderView(const state::Day& day)  // implicit: a day is viewed where it is
      : Cast(day.Cast), Stage(day.Stage), Dialogue(day.Dialogue), Chapter(day.Chapter), Date(day.Date) {}
};

class Header {
 public:
  // `tick` is the day drawer's update count (history-open updates not
  // counted); the counters step on its every fourth update.
  util::Status Update(const HeaderView& state, int tick, const frame::Frame& f);
  // Takes what this update's draws read from outside the day: the cursor and
  // the language (Update takes them too; the day drawer also on the updates
  // it does not pass on, the history's).
  void Take(const frame::Frame& f) {
    cursorX_ = f.Input.cursorX;
    cursorY_ = f.Input.cursorY;
    if (lang_ != f.Settings.Lang) lang_ = f.Settings.Lang;
  }
  // Nothing once a "shift" interrupt has hidden the header.
  void Draw(platform::Screen& screen, const HeaderView& state) const;

  // For tests.
  bool IsHidden() const { return hideHeader_; }
  // The survivor as displayed; nullptr before its first stepping pass.
  const savedata::Survivor* Displayed(const std::string& id) const;
  // The face icon; nullptr until the survivor is known.
  const Face* FaceOf(const std::string& id) const;
  // "yyyy.mm.dd" of the day shown.
  const std::string& DateText() const { return date_; }
  // Left edge of block i of n in screen pixels.
  static int BlockLeftX(int i, int n);

 private:
  int cursorX_ = 0, cursorY_ = 0;
  std::string lang_;
  friend util::Result<Header> NewHeader();
  void blinkFace(const HeaderView& state, const std::string& id);
  void updateSurvivorParameters(const HeaderView& state, int tick);

  platform::Face font_;
  platform::Image header_;
  bool hideHeader_ = false;
  std::map<std::string, Face, std::less<>> faceMap_;
  std::map<std::string, savedata::Survivor, std::less<>> survivors_;
  std::map<layout::HeaderNav, layout::Box> navs_;
  // "yyyy.mm.dd" of dateOf_.
  std::chrono::sys_seconds dateOf_{};
  std::string date_;
};

util::Result<Header> NewHeader();

}  // namespace game::drawer::day
