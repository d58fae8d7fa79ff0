#pragma once
// The gift windows of the day screen: the popup describing the item under
// the cursor while the player chooses, the confirmation asking whether to
// give the item, and the result.
#include <map>
#include <string>
#include <vector>

#include "game/frame/frame.h"
#include "base/errors.h"
#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/state/day/day.h"
#include "game/util/effect.h"
#include "game/util/animation.h"
#include "game/util/fontutil/fontutil.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game::drawer::day {

// What the gift windows read of the day, in place: the gift in progress, its
// stage, and the survivors (the receiver's appeal, who is present).
struct GiftView {
  const state::DayGift& Gift;
  const state::DayCast& Cast;
  state::PickStage Progress;  // the state's PickStatus()

  GiftView(const state::Day& day)  // implicit: a day is viewed where it is
      : Gift(day.Gift), Cast(day.Cast), Progress(day.PickStatus()) {}
};

class Gift {
 public:
  // The result, then the confirmation.
  util::Status Update(const GiftView& state, const frame::Frame& f);
  // Takes what this update's draws read from outside the day: the cursor and
  // the language (Update takes them too; the day drawer also on the updates
  // it does not pass on, the history's).
  void Take(const frame::Frame& f) {
    cursorX_ = f.Input.cursorX;
    cursorY_ = f.Input.cursorY;
    if (lang_ != f.Settings.Lang) lang_ = f.Settings.Lang;
  }
  // The item popup, inside the room: `roomDy` is the room's quake offset in
  // screen pixels (the panel moves with it, its texts do not).
  void DrawPopup(platform::Screen& screen, const GiftView& state, const std::string& hoveredItem,
                 double roomDy) const;
  // The result, then the confirmation.
  void Draw(platform::Screen& screen, const GiftView& state) const;

  // Left edge of the popup of an item in screen pixels: right of an item
  // on the left half, left of one on the right half, never past the middle.
  static int PopupLeftX(const layout::Box& item);

  // One statement of the popup's quote.
  struct QuoteLine {
    std::string text;  // "<name>: <statement>", wrapped
    std::string name;  // "<name>:"
    platform::Color color;
  };
  // What the popup of an item says with one of its quote sets (empty for
  // none), wrapped for language `lang` as it is drawn.
  struct PopupText {
    std::string tag;  // "(Appeal +25)"; "" without an appeal effect
    std::string description;
    std::vector<QuoteLine> quotes;
  };
  static PopupText GetPopupText(const resource::Item& item, const resource::ItemQuote& quote, const std::string& lang);
  // In screen pixels at the current resolution: the popup's panel, with
  // the quake left out, and the smallest box around every text drawn on it.
  struct PopupBoxes {
    util::Rectangle Panel, Text;
  };
  static PopupBoxes MeasurePopup(const resource::Item& item, const PopupText& text, const platform::Face& font);

  // For tests: the texts of the current status (empty outside it).
  const util::fontutil::MulticolorText& ConfirmHead() const { return confirmHeadMct_; }
  const util::fontutil::MulticolorText& ConfirmSub() const { return confirmSubMct_; }
  const util::fontutil::MulticolorText& Result() const { return resultMct_; }

 private:
  int cursorX_ = 0, cursorY_ = 0;
  std::string lang_;
  friend util::Result<Gift> NewGift();
  util::Status updateResult(const GiftView& state);
  util::Status updateConfirm(const GiftView& state);
  util::Status buildConfirm(const GiftView& state);
  void drawConfirm(platform::Screen& screen) const;
  void drawResult(platform::Screen& screen) const;

  // The popup's texts for one item and one set of present survivors, kept
  // while the cursor stays on the item.
  struct PopupTexts : PopupText {
    bool valid = false;
    std::string item;
    std::vector<std::string> present;
    std::string lang;
  };
  const PopupTexts& popupTexts(const GiftView& state, const std::string& item) const;

  platform::Face font_;
  platform::Image popup_, confirmWindow_, resultWindow_;
  std::map<layout::ConfirmOption, util::Animation> confirmOptionBG_;
  std::map<layout::ConfirmOption, layout::Box> confirmOptions_;
  util::fontutil::MulticolorText confirmHeadMct_, confirmSubMct_, resultMct_;
  mutable PopupTexts popupTexts_;
};

util::Result<Gift> NewGift();

}  // namespace game::drawer::day
