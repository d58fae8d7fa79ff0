#pragma once
// The in-game menu window: save, load and settings pages in a modal panel.
//
// Embedding it in a scene:
//  - keep a `Menu` in the scene's state; open it by setting `Mode` (Save,
//    Load or Settings); set `HasCurrentData` when a game is running, so
//    loading or overwriting asks first;
//  - while it `IsOpen()`, call `Update(frame)` instead of the scene's own input
//    handling, and return its error (a slot list that cannot be read);
//  - after each update pass the state to `SceneManager::HandleSaveFromMenu`,
//    which carries out `LoadSlot`/`SaveSlot` between two updates (a load may
//    replace the scene) and zeroes them;
//  - the window closes itself (Mode Closed) on the close icon, a click
//    outside or Esc.
// Keys: Tab and the arrows move a focus ring over the page's slots, page
// buttons and close icon, or its settings rows and close icon, where Left and
// Right step the focused row's value; Return activates what the ring is on.
// Settings are changed and stored here through settings::Change.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/savedata/savedata.h"
#include "game/settings/settings.h"
#include "game/util/focus.h"
#include "game/util/phase.h"
#include "game/util/tick.h"
#include "game/windowstate/confirmstate/confirmstate.h"

namespace game::menustate {

// The page the window shows; Closed while it is shut.
enum class MenuMode { Closed, Save, Load, Settings };
// "save", "load", "settings" ("" for Closed): the page's UI text key and its
// word in replay events.
std::string_view ModeName(MenuMode mode);
// The page a header or title command names, if it names one.
std::optional<MenuMode> MenuModeNamed(std::string_view name);
using SlotList = savedata::SlotList;

inline constexpr int kSlotsPerPage = 5;
inline constexpr int kPages = 6;
inline constexpr layout::Box kXIconBox{624, 474, 645, 495};
inline constexpr layout::Box kPanelBox{300, 30, 660, 510};
// How long a message stays in the window (unless the next click clears it).
inline constexpr int kMessageTicks = 150;

struct Menu {
  MenuMode Mode = MenuMode::Closed;
  bool HasCurrentData = false;
  util::PhaseTimer<MenuMode> modeTick;  // the mode last seen; ticks since it opened
  std::optional<confirmstate::Confirm> Confirm;  // "overwrite-save" / "overwrite-load"
  int CurrentPage = 0;  // 0 to 5
  // Summaries of the existing slots, read a few files per update while a
  // slot page is open. Shared so that the scene manager can refresh the list
  // of the menu that asked for a save; copies of the state (the drawer's) see
  // the same list and only read it.
  std::shared_ptr<SlotList> Slots = std::make_shared<SlotList>();
  // A short message for the player (UI text key of section "menu", "" for
  // none): a refused load, a failed save, settings that could not be stored.
  std::string Message;
  util::TickCounter messageTick;
  int LoadSlot = 0;  // request for the scene manager, 0 for none
  int SaveSlot = 0;
  int SubmittedSaveSlot = 0;  // waiting for "overwrite-save"
  int SubmittedLoadSlot = 0;  // waiting for "overwrite-load"
  util::Focus Focus;  // over FocusItems(); cleared when the page changes

  util::Status Update(const frame::Frame& f);
  bool IsOpen() const { return Mode != MenuMode::Closed; }
  bool IsSlotPage() const { return Mode == MenuMode::Save || Mode == MenuMode::Load; }

  // The slot number under the cursor on the current page, 0 for none. Rows
  // share their edges; the upper row wins.
  int getHoveredSlot(const platform::InputSnapshot& in) const;
  // 1 to 6 for the page button under the cursor, 0 for none.
  int GetHoveredPage(const platform::InputSnapshot& in) const;
  // The settings arrow under the cursor: (its row, is the left one), or (None, false).
  std::pair<settings::Row, bool> GetHoveredSettingsArrow(const platform::InputSnapshot& in) const;
  bool IsXIconHovered(const platform::InputSnapshot& in) const;
  bool IsOutOfBoxHovered(const platform::InputSnapshot& in) const;
  // The slot has been saved (it exists, can be resumed and has a save time).
  bool IsSlotValid(int slotNo) const;
  // The slot's file is there but cannot be resumed.
  bool IsSlotDamaged(int slotNo) const;
  // What the focus ring can rest on, in Tab order: the five slots ("slot 7"),
  // the six page buttons ("page 2") and "close" on a slot page; the rows
  // ("screen_type", "resolution", "volume_bgm", "volume_fx") and "close" on
  // the settings page.
  std::vector<util::FocusItem> FocusItems() const;

  void exit();

 private:
  void click(const platform::InputSnapshot& in);
  void keys(const platform::InputSnapshot& in);
  void chooseSlot(int slotNo);
  void changeSetting(settings::Row row, bool isLeft);
  void show(std::string message);
};

}  // namespace game::menustate
