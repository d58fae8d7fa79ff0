#include "game/state/day/day.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "base/number.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/debug.h"
#include "game/util/effect.h"
#include "game/util/fade.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/reveal.h"
#include "game/windowstate/modalstate/modalstate.h"
#include "platform/input.h"

namespace game::state {

namespace {

constexpr int kSwallowMuteTicks = 90;
constexpr int kWheelStep = 10;

// The room between the header and the dialogue box, where picks are pressed.
constexpr int kPickBandTop = 56;
constexpr int kPickBandBottom = 370;

struct InterruptDurationEntry {
  std::string_view name;
  int duration;
};
constexpr std::array<InterruptDurationEntry, 7> kInterruptDurations = {{
    {"eat", 192},
    {"fade", 140},
    {"lick", 104},
    {"shift", InterruptShiftDurations[0] + InterruptShiftDurations[1] + InterruptShiftDurations[2] +
                  InterruptShiftDurations[3]},
    {"squeeze", 240},
    {"swallow", 90},
    {"open_sliding_in", 250},
}};

// Black frames cover a change between two real poses.
bool isBlackFrameRequired(const std::string& previous, const std::string& current) {
  return !previous.empty() && !current.empty() && previous != "black" && current != "black";
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

layout::Box emptyBox() { return {}; }

util::Rectangle toRect(const layout::Box& b) {
  return {b.Top.ToInt(), b.Bottom.ToInt(), b.Left.ToInt(), b.Right.ToInt()};
}

}  // namespace

int InterruptDuration(std::string_view name) {
  for (const auto& e : kInterruptDurations)
    if (e.name == name) return e.duration;
  util::Panic("invalid interrupt effect");
}

bool IsKnownInterrupt(std::string_view name) {
  return std::any_of(kInterruptDurations.begin(), kInterruptDurations.end(),
                     [&](const InterruptDurationEntry& e) { return e.name == name; });
}

// ---- Load and save -------------------------------------------------------------

util::Status Day::Load(const savedata::Data& data) {
  TRY_ASSIGN_WRAP(auto id, util::ParseInt(data.Progress.SceneID), "failed to convert day id to int");
  ID = id;

  Cast.Inventory = data.Inventory.value_or(std::vector<savedata::Item>{});
  Cast.Survivors = data.Survivors.value_or(std::vector<savedata::Survivor>{});
  Cast.PlayerCharacter = data.PlayerCharacter;
  Cast.KnownCharacters = data.KnownCharacters.value_or(std::vector<std::string>{});
  Chapter = data.Chapter;
  Gift.EffectInQueue = data.EffectInQueue;

  Scripter = scripter::Day{};
  Scripter.Loader = std::make_shared<script::DayCsvLoader>();
  Scripter.ID = ID;
  Scripter.Lang = settings::Current.Lang;
  TRY_ASSIGN_WRAP(auto backlog, scripter::Backlog::FromKeys(data.Backlog.value_or(std::vector<savedata::ScriptKey>{})),
                  "failed to read day {} backlog", ID);
  Scripter.Backlog = std::move(backlog);
  TRY_WRAP(Scripter.Load(), "scene failed to load day {} script", ID);
  registerEffects();
  Date = resource::Time(ID, "day", util::TickCounter{});

  // The saved survivors, inventory, known characters and pending gift
  // already hold what the replayed lines did to them: replaying a health
  // line would count its change twice, and an earlier gift's effect line
  // would apply the pending one too early. The replay rebuilds the screen
  // only; the lasting values stay as saved.
  const auto survivors = Cast.Survivors;
  const auto inventory = Cast.Inventory;
  const auto known = Cast.KnownCharacters;
  const auto pending = Gift.EffectInQueue;
  Scripter.Resume(*this);
  // The music where the saved history ended, not every track on the way.
  Sound.KeepLastMusic();
  Cast.Survivors = survivors;
  Cast.Inventory = inventory;
  Cast.KnownCharacters = known;
  Gift.EffectInQueue = pending;
  initBacklogHeight();

  Cast.BlinkTickMap.clear();
  if (Scripter.CurrentID() == 0) IsIntro = true;
  Stage.OpenExpression = "smile";
  MenuWindow.HasCurrentData = true;
  IsLoaded = true;
  return {};
}

void Day::Save(savedata::Data& data) const {
  data.Inventory = Cast.Inventory;
  data.Survivors = Cast.Survivors;
  data.PlayerCharacter = Cast.PlayerCharacter;
  data.KnownCharacters = Cast.KnownCharacters;
}

void Day::QuickSave(savedata::Data& data) const {
  data.Backlog = Scripter.Backlog.Keys();
  data.EffectInQueue = Gift.EffectInQueue;
}

std::optional<script::GoTo> Day::Destination() const {
  if (canGoToNextScene_) return destination_;
  return std::nullopt;
}

std::vector<std::string> DayCast::SurvivorIDs() const {
  std::vector<std::string> ids;
  for (const auto& s : Survivors)
    if (s.IsPresent) ids.push_back(s.ID);
  return ids;
}

std::optional<savedata::Survivor> DayCast::GetSurvivor(const std::string& id) const {
  for (const auto& s : Survivors)
    if (s.ID == id) return s;
  return std::nullopt;
}

bool DayCast::IsKnown(std::string_view id) const {
  return std::find(KnownCharacters.begin(), KnownCharacters.end(), id) != KnownCharacters.end();
}

savedata::Survivor* Day::survivor(const std::string& id) {
  for (auto& s : Cast.Survivors)
    if (s.ID == id) return &s;
  return nullptr;
}

// ---- Command effects -------------------------------------------------------------

// Effects take the state they act on: a copy's scripter changes the copy.
// Those registered with `false` do not run when a line is replayed from the
// history at load.
void Day::registerEffects() {
  constexpr bool history = true, live = false;
  auto& s = Scripter;
  s.Register<script::BG>(
      [](Day& d, const script::BG& c) { d.Stage.BG = {d.Scripter.CurrentID(), c.Name, "", ""}; }, history);
  // A replayed background comes back without its one-shot effect.
  s.Register<script::BG>(
      [](Day& d, const script::BG& c) { d.Stage.BG = {d.Scripter.CurrentID(), c.Name, c.Effect, c.Option}; }, live);
  s.Register<script::Select>([](Day& d, const script::Select&) { d.Stage.Show.Characters.clear(); }, history);
  s.Register<script::Pick>([](Day& d, const script::Pick&) { d.Stage.Show.Characters.clear(); }, history);
  s.Register<script::Show>([](Day& d, const script::Show& c) { d.Stage.Show = c; }, history);
  s.Register<script::Know>([](Day& d, const script::Know& c) { d.Cast.KnownCharacters.push_back(c.Target); }, history);
  s.Register<script::Know>(
      [](Day& d, const script::Know& c) {
        if (auto it = d.Cast.BlinkTickMap.find(c.Target); it != d.Cast.BlinkTickMap.end()) it->second.Change(FaceBlink::Appear);
      },
      live);
  s.Register<script::Hide>([](Day& d, const script::Hide& c) { d.Cast.HiddenCharacters = c.Targets; }, history);
  s.Register<script::Flash>([](Day& d, const script::Flash&) { d.Scripter.IsFlashing = true; }, live);
  s.Register<script::Open>([](Day& d, const script::Open&) { d.Stage.IsOpen = true; }, history);
  s.Register<script::OpenPose>(
      [](Day& d, const script::OpenPose& c) {
        if (!c.Expression.empty()) d.Stage.OpenExpression = c.Expression;
        if (!c.Pose.empty()) d.Stage.OpenPose = c.Pose;
        if (!c.Target.empty()) d.Stage.PinchTarget = c.Target;
      },
      history);
  s.Register<script::CutIn>([](Day& d, const script::CutIn& c) { d.Stage.CutIn = c.ID; }, history);
  // The pending gift's target blinks, then its appeal changes.
  s.Register<script::Effect>(
      [](Day& d, const script::Effect&) {
        if (auto it = d.Cast.BlinkTickMap.find(d.Gift.EffectInQueue.Target); it != d.Cast.BlinkTickMap.end())
          it->second.Change(FaceBlink::Effect);
      },
      live);
  s.Register<script::Effect>(
      [](Day& d, const script::Effect&) {
        if (auto* sv = d.survivor(d.Gift.EffectInQueue.Target)) sv->Appeal += d.Gift.EffectInQueue.Appeal;
        d.Gift.EffectInQueue = {};
      },
      history);
  s.Register<script::Health>(
      [](Day& d, const script::Health& c) {
        if (auto* sv = d.survivor(c.Target)) sv->Health += c.Delta;
      },
      history);
  s.Register<script::GoTo>([](Day& d, const script::GoTo& c) { d.destination_ = c; }, live);
  s.Register<script::Survivor>(
      [](Day& d, const script::Survivor& c) {
        for (auto& sv : d.Cast.Survivors)
          if (sv.ID == c.Target) sv.IsPresent = c.Operation == script::Presence::Add;
      },
      history);
  s.Register<script::Item>(
      [](Day& d, const script::Item& c) {
        for (auto& it : d.Cast.Inventory)
          if (it.ID == c.Target) it.IsPresent = c.Operation == script::Presence::Add;
      },
      history);
  s.Register<script::Judge>(
      [](Day& d, const script::Judge&) {
        std::string target = "nop";
        for (const auto& sv : d.Cast.Survivors)
          if (sv.IsFull()) {
            target = sv.ID;
            break;
          }
        d.Scripter.SubmitJudge(target);
      },
      live);
  s.Register<script::DaySlide>(
      [](Day& d, const script::DaySlide& c) {
        d.Stage.Slide = {d.Scripter.CurrentID(), c.Target, c.Way, c.Direction};
      },
      live);
  s.Register<script::Play>(
      [](Day& d, const script::Play& c) { d.Sound.Ask(c); },
      history);
  s.Register<script::FX>(
      [](Day& d, const script::FX& c) {
        if (c.Name == "swallow") d.Sound.Duck(kSwallowMuteTicks);
        d.Stage.FXTick.Change(c.Name);
      },
      live);
}

// ---- Update ------------------------------------------------------------------------

util::Status Day::Update() {
  // The first lines of a new day run even while the date card shows.
  if (Scripter.CurrentID() == 0) Scripter.Exec(*this);
  Stage.FXTick.Advance(1);
  // The menu window or the quit confirmation takes the whole update.
  modalstate::Windows windows(MenuWindow, ExitConfirm);
  if (windows.IsOpen()) {
    TRY_ASSIGN(auto answer, windows.Update());
    // "yes" to quitting: the day fades out and returns to the title.
    if (answer && answer->ID == "exit" && answer->Yes()) destination_ = script::GoTo{"title", ""};
    return {};
  }
  updateIntro();
  if (IsIntro) return {};
  updateFade();
  for (const auto& s : Cast.Survivors) {
    if (!s.IsPresent) continue;
    Cast.BlinkTickMap[s.ID].Advance(1);
  }
  handleInput();
  updateBacklog();
  if (Dialogue.IsHistoryOpen) return {};
  if (Destination()) return {};
  const auto& in = platform::Input();
  if ((in.KeyHeld(platform::Key::S) || Dialogue.IsSkipping) && !IsSuspended()) clickOnNormal();
  if (util::DebugSkipToNextScene()) destination_ = Scripter.DefaultDestination();
  updateInterrupt();
  updatePose();
  updateDialogue();
  updatePick();
  return {};
}

// The card waits for a click, then fades for 5 updates; the day goes on in
// the update in which it is gone.
void Day::updateIntro() {
  if (!IsIntro) return;
  IntroTick.Advance(1);
  if (IntroTick.phase != DateCardPhase::Fading && platform::Input().left.released)
    IntroTick.Change(DateCardPhase::Fading);
  if (IntroTick.phase == DateCardPhase::Fading && IntroTick.t >= kIntroFadeTicks) IsIntro = false;
}

// Starts on the update after a destination is set and lasts 30 updates.
void Day::updateFade() {
  FadeTick.Advance(1);
  if (destination_ && util::FadeOutDone(FadeTick, kFadeOutTicks)) canGoToNextScene_ = true;
}

// An interrupt lasts its duration in updates, counting the first update in
// which this step sees it; then the script moves on.
void Day::updateInterrupt() {
  const auto* interrupt = Scripter.CurrentInterrupt();
  if (!interrupt) {
    Stage.InterruptTick.Change("");
    return;
  }
  if (Stage.InterruptTick.name != interrupt->Name) Stage.InterruptTick.Change(interrupt->Name);
  Stage.InterruptTick.Advance(1);
  if (Stage.InterruptTick.t >= InterruptDuration(interrupt->Name)) {
    Stage.Slide = {};
    Stage.InterruptTick.Change("");
    Scripter.Next(*this);
    // An interrupt that follows at once is named in this update already, or
    // this update's copy would show the dialogue box between the two. Its
    // ticks still start counting in the next update.
    if (const auto* next = Scripter.CurrentInterrupt()) Stage.InterruptTick.Change(next->Name);
  }
}

// A change between two real poses is covered by a black frame for 15
// updates; the first pose and changes to or from "black" are not.
void Day::updatePose() {
  poseTick_.Advance(1);
  if (Stage.OpenPose != poseTick_.name) {
    if (isBlackFrameRequired(poseTick_.name, Stage.OpenPose)) Stage.IsBlackFramePlaying = true;
    poseTick_.Change(Stage.OpenPose);
  }
  if (poseTick_.t >= kBlackFrameTicks) Stage.IsBlackFramePlaying = false;
}

// ---- Dialogue --------------------------------------------------------------------

int Day::LettersPerRow() const {
  return layout::IsLargeDialogue(Stage.IsOpen, Dialogue.IsHistoryOpen) ? layout::kOpenDialogueColumns : layout::kDialogueColumns;
}
int Day::ticksPerLetter() const { return Stage.IsOpen ? 2 : 1; }
bool Day::isFooterDrawn() const { return !(Stage.IsOpen && !Stage.InterruptTick.name.empty()); }

std::string Day::GetWrappedText(const script::Say& dlg) const {
  return util::WrapForReveal(dlg.Statement, LettersPerRow());
}

const std::string& Day::wrappedLine(const script::Say& dlg) {
  std::string key = dialogueState_.name;
  key += '/';
  key += std::to_string(LettersPerRow());
  if (key != wrappedKey_) {
    wrapped_ = GetWrappedText(dlg);
    wrappedKey_ = std::move(key);
  }
  return wrapped_;
}

// A line that became current since the dialogue step last ran starts
// unrevealed. Clicks run this too: a select answered or a gift submitted can
// make a new line current after this update's dialogue step, and the
// previous line's "fully shown" must not let the click skip the new one.
void Day::enterCurrentLine() {
  std::string id = std::to_string(Scripter.CurrentID());
  if (dialogueState_.name == id) return;
  Dialogue.IsLineFullyShown = false;
  dialogueState_.Change(std::move(id));
  if (const auto* say = Scripter.CurrentSay()) backlogHeight_ += backlogLineHeight(*say);
}

void Day::updateDialogue() {
  enterCurrentLine();
  if (Stage.IsBlackFramePlaying) return;
  const bool advanced = isFooterDrawn();
  if (advanced) dialogueState_.Advance(1);
  const auto* dlg = Scripter.LastSay();
  if (!dlg || !advanced) return;
  // Letter n comes due when the line's count reaches 1 + n * ticksPerLetter.
  util::RevealPace{1, ticksPerLetter()}.Due(dialogueState_, [&](int n) {
    const std::string& text = wrappedLine(*dlg);
    // Nothing left to reveal. The text itself is compared: a click can make
    // a new line current and complete it at once, while ShownMsg still holds
    // the previous line, which may be just as long.
    if (Dialogue.IsLineFullyShown && Dialogue.ShownMsg == text) return;
    const auto shown = util::RevealLetters(text, n, Dialogue.IsLineFullyShown);
    Dialogue.ShownMsg.assign(util::Shown(text, shown));
    if (shown.Complete) Dialogue.IsLineFullyShown = true;
  });
}

// ---- History -----------------------------------------------------------------------

int Day::BacklogEntryHeight(std::string_view wrapped) {
  const int breaks = static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n'));
  return layout::Pixel(25).ToInt() + (breaks + 1) * util::fontutil::LineHeight(1);
}

std::string Day::HistoryText(std::string_view statement) {
  return util::fontutil::WrapText(statement, layout::kDialogueColumns, settings::Current.Lang);
}

int Day::backlogLineHeight(const script::Say& dlg) const { return BacklogEntryHeight(HistoryText(dlg.Statement)); }

// Every say line of the history, the current one included. The dialogue step
// adds a line when it becomes current; the line current at load is already
// counted here, so the dialogue step starts out on it.
void Day::initBacklogHeight() {
  backlogHeight_ = 0;
  for (const auto& e : Scripter.Backlog)
    if (e.page == scripter::Page::Main)
      if (const auto* line = Scripter.At(scripter::Page::Main, e.index))
        if (const auto* say = std::get_if<script::Say>(line)) backlogHeight_ += backlogLineHeight(*say);
  if (!Scripter.Backlog.empty()) dialogueState_.name = std::to_string(Scripter.CurrentID());
}

void Day::updateBacklog() {
  const auto& in = platform::Input();
  const double dy = in.wheelY;
  if (!Dialogue.IsHistoryOpen) {
    if (dy == 0) return;
    // The movement that opens the window does not scroll it.
    Dialogue.IsHistoryOpen = true;
    Dialogue.HistoryScroll = 0;
    return;
  }
  Dialogue.HistoryScroll += static_cast<int>(std::ceil(kWheelStep * dy));
  Dialogue.HistoryScroll = std::clamp(Dialogue.HistoryScroll, 0, backlogHeight_);
  if (in.right.released) Dialogue.IsHistoryOpen = false;
}

bool Day::ClickClosesHistory() const {
  if (!Dialogue.IsHistoryOpen) return false;
  const auto& in = platform::Input();
  return layout::kBacklogCloseBox.Contains(in.cursorX, in.cursorY) || !layout::kBacklogPanel.Contains(in.cursorX, in.cursorY);
}

// ---- Input -------------------------------------------------------------------------

bool Day::HasMetaScreen() const { return Dialogue.IsHistoryOpen || MenuWindow.IsOpen() || ExitConfirm.has_value(); }

bool Day::IsSuspended() const {
  return !(Scripter.CurrentSay() && Scripter.SelectState == scripter::Pending::Nothing && !IsIntro &&
           !HasMetaScreen());
}

layout::HeaderNav Day::GetHoveredHeaderNav() const {
  if (Dialogue.IsHistoryOpen) return "";
  const auto& in = platform::Input();
  for (const auto& [nav, box] : layout::HeaderNavs())
    if (box.Contains(in.cursorX, in.cursorY)) return nav;
  return "";
}

std::string Day::GetHoveredIcon() const {
  if (Dialogue.IsHistoryOpen) return "";
  const auto& in = platform::Input();
  for (const auto& icon : layout::FooterIcons())
    if (icon.Box.Contains(in.cursorX, in.cursorY)) return icon.Name;
  return "";
}

void Day::handleInput() {
  const auto& in = platform::Input();
  if (in.left.released) {
    const bool taken = clickOnUI();
    if (!taken && !HasMetaScreen()) {
      switch (Scripter.SelectState) {
        case scripter::Pending::Nothing:
          if (!IsSuspended()) clickOnNormal();
          break;
        case scripter::Pending::Select:
          clickOnSelect();
          break;
        case scripter::Pending::Pick:
          releaseOnPick();
          break;
      }
    }
  }
  if (Scripter.SelectState == scripter::Pending::Pick && in.left.pressed && !HasMetaScreen()) pressOnPick();
  if (in.KeyJustPressed(platform::Key::Space) && !IsSuspended()) clickOnNormal();
}

// Header buttons (not in the open phase), footer icons, the history's close.
bool Day::clickOnUI() {
  if (IsIntro) return false;
  if (!Stage.IsOpen && !MenuWindow.IsOpen()) {
    if (auto nav = GetHoveredHeaderNav(); !nav.empty()) {
      selectNav(nav);
      return true;
    }
  }
  if (auto icon = GetHoveredIcon(); !icon.empty()) {
    if (icon == "skip") Dialogue.IsSkipping = !Dialogue.IsSkipping;
    if (icon == "backlog") Dialogue.IsHistoryOpen = true;
    return true;
  }
  if (ClickClosesHistory()) {
    Dialogue.IsHistoryOpen = false;
    return true;
  }
  return false;
}

void Day::selectNav(const layout::HeaderNav& nav) {
  modalstate::Windows windows(MenuWindow, ExitConfirm);
  if (nav == "quit")
    windows.Ask("exit");
  else if (auto page = menustate::MenuModeNamed(nav))
    windows.Open(*page);
}

// A click first completes the reveal, a second one moves on; once the day is
// ending it never moves on.
void Day::clickOnNormal() {
  enterCurrentLine();
  if (!Dialogue.IsLineFullyShown || destination_) {
    Dialogue.IsLineFullyShown = true;
    return;
  }
  Stage.Slide = {};
  Scripter.Next(*this);
}

// ---- Selects and picks ----------------------------------------------------------

PickStage Day::PickStatus() const {
  if (Scripter.SelectState != scripter::Pending::Pick) return PickStage::None;
  if (Gift.Pick.SelectedItem.empty()) return PickStage::Choosing;
  if (Gift.Pick.SelectedFace.empty()) return PickStage::Dragging;
  if (!Gift.Pick.IsConfirmed) return PickStage::Confirming;
  return PickStage::Confirmed;
}

std::string Day::GetHoveredSurvivor() const {
  if (Scripter.SelectState != scripter::Pending::Select && PickStatus() != PickStage::Dragging) return "";
  if (HasMetaScreen()) return "";
  const auto& in = platform::Input();
  util::Rectangle test{in.cursorY, in.cursorY, in.cursorX, in.cursorX};
  if (!Gift.DragAndDrop.Item.empty()) {
    const auto& box = resource::GetItem(Gift.DragAndDrop.Item).Position;
    test.Left = in.cursorX - Gift.DragAndDrop.CursorOffsetX;
    test.Top = in.cursorY - Gift.DragAndDrop.CursorOffsetY;
    test.Right = test.Left + layout::Pixel(box.Width()).ToInt();
    test.Bottom = test.Top + layout::Pixel(box.Height()).ToInt();
  }
  for (const auto& id : ReachableSurvivors())
    if (util::IsRectCollided(test, toRect(resource::GetFace(id).Position))) return id;
  return "";
}

std::vector<std::string> Day::ReachableSurvivors() const {
  std::vector<std::string> out;
  for (const auto& s : Cast.Survivors) {
    // Only figures the room shows can be hit: the player character and hidden
    // survivors are not drawn, and a face without a place has an empty box.
    if (!s.IsPresent || s.ID == Cast.PlayerCharacter || contains(Cast.HiddenCharacters, s.ID)) continue;
    const util::Rectangle face = toRect(resource::GetFace(s.ID).Position);
    if (face.Width() > 0 && face.Height() > 0) out.push_back(s.ID);
  }
  return out;
}

std::string Day::GetHoveredItem() const {
  if (PickStatus() != PickStage::Choosing || !Dialogue.IsLineFullyShown || HasMetaScreen()) return "";
  const auto& in = platform::Input();
  for (const auto& id : PickableItems())
    if (resource::GetItem(id).Position.Contains(in.cursorX, in.cursorY)) return id;
  return "";
}

std::vector<std::string> Day::PickableItems() const {
  std::vector<std::string> out;
  for (const auto& item : Cast.Inventory)
    if (item.IsPresent) out.push_back(item.ID);
  return out;
}

void Day::Choose(const std::string& face) {
  Scripter.SubmitSelect(face);
  Scripter.Exec(*this);
}

void Day::Give(const std::string& face, const std::string& item) {
  Gift.EffectInQueue = {face, resource::GetItem(item).Effect.Appeal};
  // A given item leaves the room with its receiver; a branch that wants it
  // back says so with "item,add".
  for (auto& it : Cast.Inventory)
    if (it.ID == item) it.IsPresent = false;
  Scripter.SubmitPick(face, item);
  Gift.Pick = {};
  // The gift is over: nothing is dragged any more, also in this update's copy.
  Gift.DragAndDrop = {};
  Scripter.Exec(*this);
}

layout::ConfirmOption Day::GetHoveredConfirmOption() const { return confirmstate::GetHoveredConfirmOption(); }

// A survivor figure clicked while the prompt shows jumps to its branch; a
// click elsewhere completes the prompt.
void Day::clickOnSelect() {
  enterCurrentLine();
  const std::string sd = GetHoveredSurvivor();
  if (sd.empty()) {
    if (!Dialogue.IsLineFullyShown) Dialogue.IsLineFullyShown = true;
    return;
  }
  if (Scripter.IsTalkable(sd)) Choose(sd);
}

void Day::pressOnPick() {
  enterCurrentLine();
  if (!Dialogue.IsLineFullyShown) {
    Dialogue.IsLineFullyShown = true;
    return;
  }
  const int y = platform::Input().cursorY;
  if (y <= layout::Pixel(kPickBandTop).ToInt() || y >= layout::Pixel(kPickBandBottom).ToInt()) return;
  switch (PickStatus()) {
    case PickStage::Choosing:
      Gift.Pick.SelectedItem = GetHoveredItem();
      break;
    case PickStage::Confirming: {
      const auto option = GetHoveredConfirmOption();
      if (option == "no") {
        Gift.Pick = {};
      } else if (option == "yes") {
        Gift.Pick.SubmitTick.Reset();
        Gift.Pick.IsConfirmed = true;
      }
      break;
    }
    default:
      break;
  }
}

// A drop on a survivor asks to confirm the gift, unless the item changes
// nothing; a drop elsewhere puts the item back.
void Day::releaseOnPick() {
  if (PickStatus() != PickStage::Dragging) return;
  const std::string face = GetHoveredSurvivor();
  if (face.empty()) {
    Gift.Pick.SelectedItem.clear();
    return;
  }
  Gift.Pick.SelectedFace = face;
  Gift.Pick.IsConfirmed = resource::GetItem(Gift.Pick.SelectedItem).Effect.Appeal == 0;
}

void Day::updatePick() {
  const auto& in = platform::Input();
  switch (PickStatus()) {
    case PickStage::None:
      Gift.DragAndDrop = {};
      break;
    case PickStage::Choosing: {
      // The offset kept for dragging is the one of the last update before the press.
      const std::string id = GetHoveredItem();
      const layout::Box p = id.empty() ? emptyBox() : resource::GetItem(id).Position;
      Gift.DragAndDrop = {id, in.cursorX - p.Left.ToInt(), in.cursorY - p.Top.ToInt(), 0, 0};
      break;
    }
    case PickStage::Dragging:
      break;
    case PickStage::Confirming:
    case PickStage::Confirmed:
      if (Gift.DragAndDrop.SelectOverCursorX == 0) {
        Gift.DragAndDrop.SelectOverCursorX = in.cursorX;
        Gift.DragAndDrop.SelectOverCursorY = in.cursorY;
      }
      if (!Gift.Pick.IsConfirmed) break;
      // The result shows for 45 updates, the one of the confirmation included.
      Gift.Pick.SubmitTick.Advance(1);
      if (Gift.Pick.SubmitTick.t >= kPickResultTicks) {
        const PickState gift = Gift.Pick;
        Give(gift.SelectedFace, gift.SelectedItem);
      }
      break;
    default:
      break;
  }
}

}  // namespace game::state
