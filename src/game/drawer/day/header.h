#pragma once
// The day screen's header bar: chapter, date, the four buttons and one block
// per known survivor with a face that lights up and appeal and health
// counters that step towards the state's values.
#include <chrono>
#include <map>
#include <string>
#include <vector>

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
util::Result<Face> NewFace(const std::string& id);

class Header {
 public:
  // `tick` is the day drawer's update count (history-open updates not
  // counted); the counters step on its every fourth update.
  util::Status Update(const state::Day& state, int tick);
  // Nothing once a "shift" interrupt has hidden the header.
  void Draw(platform::Screen& screen, const state::Day& state) const;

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
  friend util::Result<Header> NewHeader();
  void blinkFace(const state::Day& state, const std::string& id);
  void updateSurvivorParameters(const state::Day& state, int tick);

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
