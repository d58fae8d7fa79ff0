#pragma once
// The day scene's logic: the day scripter, the survivors and the inventory,
// everything the day screen shows (background, characters, cut-in, slide,
// the heroine's open pose) and the timers of its transitions, the windows
// that can cover the day (menu, quit confirmation, history), the dialogue
// reveal, selects, and picks with drag and drop.
//
// A plain value: the scripter's effects take the state they act on, so a
// copy updates itself only. What the screen shows is kept in four parts
// (dialogue and history, stage, cast, gift); the drawer reads the state in
// place and hands each of its components the parts it draws.
//
// One update, in this order: the first lines of a new day; the sound timer;
// the menu window (nothing else while open); the quit confirmation (the
// same); the date card (the same while it shows); the fade-out; the face
// timers; input; the history window (nothing after it while open); nothing
// more once the day has ended; skipping; the debug jump; the interrupt, the
// pose, the dialogue and the pick.
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "game/layout/day/layout.h"
#include "game/resource/music_player.h"
#include "game/savedata/savedata.h"
#include "game/script/script.h"
#include "game/scripter/day/day.h"
#include "game/settings/settings.h"
#include "game/util/comfort.h"
#include "game/util/fade.h"
#include "game/util/focus.h"
#include "game/util/phase.h"
#include "game/util/tick.h"
#include "game/windowstate/confirmstate/confirmstate.h"
#include "game/windowstate/menustate/menustate.h"

namespace game::state {

// The background: ScriptID is the CurrentID() when the command ran (the
// drawer restarts its background timer when it changes).
struct BG {
  int ScriptID = 0;
  std::string Name;    // "black" or "room"
  std::string Effect;  // "", "fade" or "quake"; empty when replayed from the history
  std::string Option;
  bool operator==(const BG&) const = default;
};

// A character sliding in or out; all empty when none.
struct Slide {
  int ScriptID = 0;
  std::string Target, Way, Direction;
  bool operator==(const Slide&) const = default;
};

// The gift in progress.
struct PickState {
  std::string SelectedItem;  // the item picked up; "" while none
  std::string SelectedFace;  // the survivor it was dropped on; "" while none
  bool IsConfirmed = false;
  util::TickCounter SubmitTick;  // updates since the gift was confirmed
};

// Where a pending pick stands. The numbers are the ones "day pick N" events
// write.
enum class PickStage {
  None = 0,        // no pick pending
  Choosing = 1,    // choosing an item
  Dragging = 2,    // dragging it
  Confirming = 3,  // asking to confirm the gift
  Confirmed = 4,   // the result shows
};

// The item under the cursor while choosing, then the item being dragged.
struct DragAndDropState {
  std::string Item;
  // Cursor minus the item's top-left corner (screen pixels), taken while hovered.
  int CursorOffsetX = 0, CursorOffsetY = 0;
  // The cursor where the item was dropped; 0 until then.
  int SelectOverCursorX = 0, SelectOverCursorY = 0;
  // Where the keys carry the item (screen pixels), in place of the cursor;
  // none while the mouse drags it.
  std::optional<std::pair<int, int>> KeyPoint;
  bool operator==(const DragAndDropState&) const = default;
};

// The dialogue box and the history window.
struct DayDialogue {
  std::string ShownMsg;  // the revealed part of the current line, wrapped
  bool IsLineFullyShown = false;  // the current line is revealed to its end
  bool IsHistoryOpen = false;
  int HistoryScroll = 0;  // history offset in pixels; 0 is the newest end
  bool IsSkipping = false;
};

// What the room and the open view show: background, characters, cut-in,
// slide, interrupts, the heroine's pose, and the sound effect started last.
struct DayStage {
  state::BG BG;
  state::Slide Slide;
  util::TickState InterruptTick;  // named by the running interrupt, "" when none
  script::Show Show;
  std::string CutIn;
  bool IsOpen = false;  // the heroine has opened the drawer
  std::string OpenExpression;
  std::string OpenPose;  // "" before the first pose command
  std::string PinchTarget;
  bool IsBlackFramePlaying = false;
  util::TickState FXTick;  // named by the last sound effect started
};

// Why a survivor's face blinks; None leaves it still.
enum class FaceBlink { None, Appear, Effect };

// The survivors and the items: the header's counters and faces, the room's
// figures and inventory.
struct DayCast {
  std::vector<savedata::Survivor> Survivors;
  std::vector<savedata::Item> Inventory;
  std::string PlayerCharacter;
  std::vector<std::string> KnownCharacters;
  std::vector<std::string> HiddenCharacters;
  // One face timer per present survivor: becoming known and an item's
  // effect each blink the face once.
  std::map<std::string, util::PhaseTimer<FaceBlink>> BlinkTickMap;

  // The present survivors, in list order.
  std::vector<std::string> SurvivorIDs() const;
  // The first survivor with that ID, present or not.
  std::optional<savedata::Survivor> GetSurvivor(const std::string& id) const;
  bool IsKnown(std::string_view id) const;
};

// The gift: the pick in progress, the dragged item, and the appeal change
// a confirmed gift leaves for the next effect line.
struct DayGift {
  PickState Pick;
  DragAndDropState DragAndDrop;
  savedata::ItemEffect EffectInQueue;
};

// Updates an interrupt lasts; the four phases of "shift" (the drawer's too).
inline constexpr std::array<int, 4> InterruptShiftDurations = {60, 40, 40, 60};
// The fault "invalid interrupt effect" for a name outside the table.
int InterruptDuration(std::string_view name);
// Whether `name` is in the table of interrupt durations.
bool IsKnownInterrupt(std::string_view name);

// What Return activates on the day screen, chosen with the arrow keys and
// Tab: "survivor ID", "item ID", "confirm yes|no", "nav save|load|settings|quit"
// or "icon skip|backlog". Only keys set it; a click drops it.
struct DayFocusTarget {
  std::string Name;
  layout::Box Box;
};

// The date card shows until clicked, then fades (Day::kIntroFadeTicks).
enum class DateCardPhase { Showing, Fading };

class Day {
 public:
  static constexpr int kFadeOutTicks = 30;
  static constexpr int kIntroFadeTicks = 5;
  static constexpr int kBlackFrameTicks = 15;
  static constexpr int kPickResultTicks = 45;

  bool IsLoaded = false;
  std::optional<confirmstate::Confirm> ExitConfirm;  // ID "exit" while open
  int ID = 0;                                        // day number
  bool IsIntro = false;                              // the date card shows
  util::PhaseTimer<DateCardPhase> IntroTick;
  menustate::Menu MenuWindow;
  std::chrono::sys_seconds Date{};  // the in-game date of this day
  std::string Chapter;
  scripter::Day Scripter;
  // The parts the drawer's components read, each on its own.
  DayDialogue Dialogue;
  DayStage Stage;
  DayCast Cast;
  DayGift Gift;
  util::FadeTimer FadeTick;  // Out once the day is ending
  std::string Focus;  // a DayFocusTarget's Name; "" for none
  util::Comforts Comforts;   // auto-advance and the hidden header and text
  // The music and ducks the script asked for; the scene carries them out.
  resource::SoundRequests Sound;

  // Builds the day from the save data: "failed to convert day id to int:
  // <cause>" for a day number that does not read, "scene failed to load day
  // <n> script: <cause>" for a script that cannot be read.
  util::Status Load(const savedata::Data& data);
  // One update; the menu window's error is returned.
  util::Status Update(const frame::Frame& f);
  // Inventory, Survivors, PlayerCharacter and KnownCharacters.
  void Save(savedata::Data& data) const;
  // The backlog and the pending gift result.
  void QuickSave(savedata::Data& data) const;
  // The scene to go to, once the fade-out has finished.
  std::optional<script::GoTo> Destination() const;
  // The present survivors, in list order.
  std::vector<std::string> SurvivorIDs() const { return Cast.SurvivorIDs(); }
  // The first survivor with that ID, present or not.
  std::optional<savedata::Survivor> GetSurvivor(const std::string& id) const { return Cast.GetSurvivor(id); }

  // ---- Dialogue, input and history ----

  // Wrap width of the dialogue in columns: 44 in the open phase while the
  // history is closed, 56 otherwise.
  int LettersPerRow() const;
  // A statement wrapped with LettersPerRow() for the settings' language.
  std::string GetWrappedText(const script::Say& dlg) const;
  // The history window, the menu window or the quit confirmation is open.
  bool HasMetaScreen() const;
  // The dialogue cannot be advanced: no line of dialogue is current, a select
  // or pick is pending, the date card shows or a window is open.
  bool IsSuspended() const;
  // The header button under the cursor ("" while the history is open).
  layout::HeaderNav GetHoveredHeaderNav(const platform::InputSnapshot& in) const;
  // "skip" or "backlog" under the cursor ("" while the history is open).
  std::string GetHoveredIcon(const platform::InputSnapshot& in) const;
  // The history is open and the cursor is on its close box or outside its
  // panel, where a click closes it.
  bool ClickClosesHistory(const platform::InputSnapshot& in) const;
  // The reveal timer of the current line, named by its CurrentID().
  const util::TickState& DialogueState() const { return dialogueState_; }
  // The history's height in pixels of one statement wrapped as `wrapped`,
  // the gap above it included.
  static int BacklogEntryHeight(std::string_view wrapped);
  // A statement wrapped as the history shows it: at the normal box's width
  // whatever box the dialogue uses now, for language `lang`.
  static std::string HistoryText(std::string_view statement, const std::string& lang);
  // Total height of the history text in pixels: the largest scroll offset.
  int BacklogHeight() const { return backlogHeight_; }
  // Named by the pose shown; ticks since it changed.
  const util::TickState& PoseTick() const { return poseTick_; }

  // ---- Keyboard ----

  // What the keys can reach now, in the order Tab visits them: the choice at
  // hand (the gift's yes and no; the survivors an item can go to; the items;
  // the survivors of a select), then the header's buttons and the footer's
  // icons where they show. Nothing while a window covers the day.
  std::vector<DayFocusTarget> FocusTargets() const;
  // The box of the target in focus, if it is one of FocusTargets().
  std::optional<layout::Box> FocusBox() const;

  // ---- Selects and picks ----

  PickStage PickStatus() const;
  // The survivor figure under the cursor (or under the dragged item) while a
  // select is pending or an item is dragged; "" otherwise.
  std::string GetHoveredSurvivor(const platform::InputSnapshot& in) const;
  // The inventory item under the cursor while choosing one; "" otherwise.
  std::string GetHoveredItem(const platform::InputSnapshot& in) const;
  // The confirmation button under the cursor: "yes", "no" or "".
  layout::ConfirmOption GetHoveredConfirmOption(const platform::InputSnapshot& in) const;
  // The survivors a click or a dropped item can reach: present, not the
  // player, not hidden and with a place in the room; in list order.
  std::vector<std::string> ReachableSurvivors() const;
  // The items that can be picked up: the present ones, in inventory order.
  std::vector<std::string> PickableItems() const;
  // The player chose `face` at a select (IsTalkable): its branch runs.
  void Choose(const std::string& face);
  // The gift of `item` to `face` is done: the item leaves the inventory, its
  // appeal change waits for the next effect line and the pick's branch runs.
  void Give(const std::string& face, const std::string& item);

 private:
  void registerEffects();
  void updateIntro(const platform::InputSnapshot& in);
  void updateFade();
  void handleInput(const platform::InputSnapshot& in);
  void handleKeys(const platform::InputSnapshot& in);
  void moveFocus(util::FocusStep step);
  void activateFocus();
  void escape();
  bool clickOnUI(const platform::InputSnapshot& in);
  void selectNav(const layout::HeaderNav& nav);
  void clickOnNormal();
  void clickOnSelect(const platform::InputSnapshot& in);
  void pressOnPick(const platform::InputSnapshot& in);
  void releaseOnPick(const platform::InputSnapshot& in);
  void updateBacklog(const platform::InputSnapshot& in);
  void updateInterrupt();
  void updatePose();
  void enterCurrentLine();
  void updateDialogue(settings::TextSpeed speed);
  void updatePick(const platform::InputSnapshot& in);
  // Whether the player may hide the header and the text now, and whether a
  // click would move the line on (for the comforts' input).
  bool canHideInterface() const;
  bool clickWouldAdvance(const platform::InputSnapshot& in) const;
  int ticksPerLetter() const;
  bool isFooterDrawn() const;
  // The history height of one line of dialogue, wrapped as the history shows it.
  int backlogLineHeight(const script::Say& dlg) const;
  void initBacklogHeight();
  // The wrapped statement of the current line, wrapped once per line and width.
  const std::string& wrappedLine(const script::Say& dlg);
  savedata::Survivor* survivor(const std::string& id);

  util::TickState dialogueState_;
  int backlogHeight_ = 0;
  util::TickState poseTick_;
  std::optional<script::GoTo> destination_;
  bool canGoToNextScene_ = false;
  std::string wrapped_;
  std::string wrappedKey_;  // "<CurrentID>/<columns>" of wrapped_
};

}  // namespace game::state
