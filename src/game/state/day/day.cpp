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

util::Status Day::Update(const frame::Frame& f) {
  const auto& in = f.Input;
  const auto speed = f.Settings.TextSpeed;
  // The first lines of a new day run even while the date card shows.
  if (Scripter.CurrentID() == 0) Scripter.Exec(*this);
  Stage.FXTick.Advance(1);
  // The menu window or the quit confirmation takes the whole update.
  modalstate::Windows windows(MenuWindow, ExitConfirm);
  if (windows.IsOpen()) {
    TRY_ASSIGN(auto answer, windows.Update(f));
    // "yes" to quitting: the day fades out and returns to the title.
    if (answer && answer->ID == "exit" && answer->Yes()) destination_ = script::GoTo{"title", ""};
    return {};
  }
  updateIntro(in);
  if (IsIntro) return {};
  updateFade();
  for (const auto& s : Cast.Survivors) {
    if (!s.IsPresent) continue;
    Cast.BlinkTickMap[s.ID].Advance(1);
  }
  const bool used = Comforts.HandleInput(in, canHideInterface(), clickWouldAdvance(in));
  if (!used) {
    handleInput(in);
    updateBacklog(in);
  }
  if (Dialogue.IsHistoryOpen) return {};
  if (Destination()) return {};
  if (!used && (in.KeyHeld(platform::Key::S) || Dialogue.IsSkipping) && !IsSuspended()) clickOnNormal();
  if (util::DebugSkipToNextScene(in)) destination_ = Scripter.DefaultDestination();
  updateInterrupt();
  updatePose();
  updateDialogue(speed);
  const bool waiting = !IsSuspended() && Dialogue.IsLineFullyShown && !destination_ && !Stage.IsBlackFramePlaying;
  if (Comforts.Due(waiting, dialogueState_.name, Dialogue.ShownMsg)) clickOnNormal();
  updatePick(in);
  // A target that went away (a select answered, a gift given) takes the focus with it.
  if (!Focus.empty() && !FocusBox()) Focus.clear();
  return {};
}

// The card waits for a click (or Return), then fades for 5 updates; the day
// goes on in the update in which it is gone.
void Day::updateIntro(const platform::InputSnapshot& in) {
  if (!IsIntro) return;
  IntroTick.Advance(1);
  if (IntroTick.phase != DateCardPhase::Fading && platform::AnyKeyPressed(in))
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

void Day::updateDialogue(settings::TextSpeed speed) {
  enterCurrentLine();
  if (Stage.IsBlackFramePlaying) return;
  const bool advanced = isFooterDrawn();
  if (advanced) dialogueState_.Advance(1);
  const auto* dlg = Scripter.LastSay();
  if (!dlg || !advanced) return;
  // Letter n comes due when the line's count reaches 1 + n * ticksPerLetter.
  util::RevealPace{1, ticksPerLetter()}.At(speed).Due(dialogueState_, [&](int n) {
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

std::string Day::HistoryText(std::string_view statement, const std::string& lang) {
  return util::fontutil::WrapText(statement, layout::kDialogueColumns, lang);
}

int Day::backlogLineHeight(const script::Say& dlg) const { return BacklogEntryHeight(HistoryText(dlg.Statement, Scripter.Lang)); }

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

void Day::updateBacklog(const platform::InputSnapshot& in) {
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

bool Day::ClickClosesHistory(const platform::InputSnapshot& in) const {
  if (!Dialogue.IsHistoryOpen) return false;
  return layout::kBacklogCloseBox.Contains(in.cursorX, in.cursorY) || !layout::kBacklogPanel.Contains(in.cursorX, in.cursorY);
}

// ---- Input -------------------------------------------------------------------------

bool Day::HasMetaScreen() const { return Dialogue.IsHistoryOpen || MenuWindow.IsOpen() || ExitConfirm.has_value(); }

bool Day::IsSuspended() const {
  return !(Scripter.CurrentSay() && Scripter.SelectState == scripter::Pending::Nothing && !IsIntro &&
           !HasMetaScreen());
}

layout::HeaderNav Day::GetHoveredHeaderNav(const platform::InputSnapshot& in) const {
  if (Dialogue.IsHistoryOpen) return "";
  for (const auto& [nav, box] : layout::HeaderNavs())
    if (box.Contains(in.cursorX, in.cursorY)) return nav;
  return "";
}

std::string Day::GetHoveredIcon(const platform::InputSnapshot& in) const {
  if (Dialogue.IsHistoryOpen) return "";
  for (const auto& icon : layout::FooterIcons())
    if (icon.Box.Contains(in.cursorX, in.cursorY)) return icon.Name;
  return "";
}

void Day::handleInput(const platform::InputSnapshot& in) {
  // The mouse takes over from the keys.
  if (in.left.pressed || in.left.released) Focus.clear();
  if (in.left.released) {
    const bool taken = clickOnUI(in);
    if (!taken && !HasMetaScreen()) {
      switch (Scripter.SelectState) {
        case scripter::Pending::Nothing:
          if (!IsSuspended()) clickOnNormal();
          break;
        case scripter::Pending::Select:
          clickOnSelect(in);
          break;
        case scripter::Pending::Pick:
          releaseOnPick(in);
          break;
      }
    }
  }
  if (Scripter.SelectState == scripter::Pending::Pick && in.left.pressed && !HasMetaScreen()) pressOnPick(in);
  if (in.KeyJustPressed(platform::Key::Space) && !IsSuspended()) clickOnNormal();
  handleKeys(in);
}

// ---- Keyboard ------------------------------------------------------------------------

namespace {

// The header's buttons in the order they read.
constexpr std::array<std::string_view, 4> kNavOrder = {"save", "load", "settings", "quit"};

std::pair<std::string_view, std::string_view> splitTarget(std::string_view name) {
  const auto space = name.find(' ');
  if (space == std::string_view::npos) return {name, {}};
  return {name.substr(0, space), name.substr(space + 1)};
}

std::pair<int, int> centreOf(const layout::Box& b) {
  return {layout::Pixel(b.Cx()).ToInt(), layout::Pixel(b.Cy()).ToInt()};
}

}  // namespace

std::vector<DayFocusTarget> Day::FocusTargets() const {
  std::vector<DayFocusTarget> out;
  if (IsIntro || HasMetaScreen()) return out;
  auto survivors = [&] {
    for (const auto& id : ReachableSurvivors()) out.push_back({"survivor " + id, resource::GetFace(id).Position});
  };
  switch (PickStatus()) {
    case PickStage::Confirming: {
      const auto options = layout::ConfirmOptions();
      for (const char* o : {"yes", "no"}) out.push_back({std::string("confirm ") + o, options.at(o)});
      return out;
    }
    case PickStage::Confirmed:
      return out;
    case PickStage::Dragging:
      survivors();
      return out;
    case PickStage::Choosing:
      for (const auto& id : PickableItems()) out.push_back({"item " + id, resource::GetItem(id).Position});
      break;
    case PickStage::None:
      if (Scripter.SelectState == scripter::Pending::Select) survivors();
      break;
  }
  if (!Stage.IsOpen) {
    const auto navs = layout::HeaderNavs();
    for (auto nav : kNavOrder)
      if (auto it = navs.find(std::string(nav)); it != navs.end()) out.push_back({"nav " + it->first, it->second});
  }
  if (isFooterDrawn())
    for (const auto& icon : layout::FooterIcons()) out.push_back({"icon " + icon.Name, icon.Box});
  return out;
}

std::optional<layout::Box> Day::FocusBox() const {
  if (Focus.empty()) return std::nullopt;
  for (const auto& t : FocusTargets())
    if (t.Name == Focus) return t.Box;
  return std::nullopt;
}

// Esc backs out of what is open in the day (the history, the gift in hand,
// the ring), else opens the menu where the header offers it. Return works as a click: on the target in focus, else on
// the dialogue.
void Day::handleKeys(const platform::InputSnapshot& in) {
  if (in.KeyJustPressed(platform::Key::Escape)) {
    escape();
    return;
  }
  if (Dialogue.IsHistoryOpen) {
    if (platform::ConfirmKeyPressed(in)) Dialogue.IsHistoryOpen = false;
    return;
  }
  if (HasMetaScreen()) return;  // a click opened a window in this update
  if (const auto step = util::FocusStepOf(in); step != util::FocusStep::None) moveFocus(step);
  if (!platform::ConfirmKeyPressed(in)) return;
  if (FocusBox()) {
    activateFocus();
    return;
  }
  if (Scripter.SelectState == scripter::Pending::Nothing) {
    if (!IsSuspended()) clickOnNormal();
    return;
  }
  // A select or a gift waits: the key completes its prompt, as a click beside
  // the survivors does.
  enterCurrentLine();
  Dialogue.IsLineFullyShown = true;
}

void Day::moveFocus(util::FocusStep step) {
  const auto targets = FocusTargets();
  util::FocusList list;
  int from = -1;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    list.Boxes.push_back(targets[i].Box);
    if (targets[i].Name == Focus) from = static_cast<int>(i);
  }
  const int to = list.Move(from, step);
  Focus = to < 0 ? "" : targets[static_cast<std::size_t>(to)].Name;
  // An item carried by the keys goes along to the survivor in focus.
  if (to >= 0 && Gift.DragAndDrop.KeyPoint) Gift.DragAndDrop.KeyPoint = centreOf(targets[static_cast<std::size_t>(to)].Box);
}

void Day::activateFocus() {
  const auto [k, n] = splitTarget(Focus);
  const std::string kind(k), name(n);  // copies: a pressed button drops the focus
  if (kind == "nav" || kind == "icon") {
    // The button's work is done: Return reads the lines again.
    Focus.clear();
    if (kind == "nav") selectNav(name);
    if (name == "skip") Dialogue.IsSkipping = !Dialogue.IsSkipping;
    if (name == "backlog") Dialogue.IsHistoryOpen = true;
  } else if (kind == "survivor" && Scripter.SelectState == scripter::Pending::Select) {
    enterCurrentLine();
    if (Scripter.IsTalkable(name)) Choose(name);
  } else if (kind == "survivor" && PickStatus() == PickStage::Dragging) {
    // Dropped on the survivor: as a release over it.
    const auto at = Gift.DragAndDrop.KeyPoint.value_or(centreOf(resource::GetFace(name).Position));
    Gift.DragAndDrop.SelectOverCursorX = at.first;
    Gift.DragAndDrop.SelectOverCursorY = at.second;
    Gift.Pick.SelectedFace = name;
    Gift.Pick.IsConfirmed = resource::GetItem(Gift.Pick.SelectedItem).Effect.Appeal == 0;
  } else if (kind == "item" && PickStatus() == PickStage::Choosing) {
    enterCurrentLine();
    if (!Dialogue.IsLineFullyShown) {
      Dialogue.IsLineFullyShown = true;
      return;
    }
    // Picked up by its middle, and carried at once to the first survivor.
    const auto& box = resource::GetItem(name).Position;
    Gift.Pick.SelectedItem = name;
    Gift.DragAndDrop = {name, layout::Pixel(box.Width()).ToInt() / 2, layout::Pixel(box.Height()).ToInt() / 2, 0, 0,
                        centreOf(box)};
    moveFocus(util::FocusStep::Next);
  } else if (kind == "confirm" && PickStatus() == PickStage::Confirming) {
    if (name == "no") {
      Gift.Pick = {};
    } else {
      Gift.Pick.SubmitTick.Reset();
      Gift.Pick.IsConfirmed = true;
    }
  }
}

void Day::escape() {
  if (Dialogue.IsHistoryOpen) {
    Dialogue.IsHistoryOpen = false;
  } else if (PickStatus() == PickStage::Dragging) {
    // The item goes back, as when dropped beside the survivors.
    Gift.Pick.SelectedItem.clear();
    Gift.DragAndDrop = {};
  } else if (PickStatus() == PickStage::Confirming) {
    Gift.Pick = {};
  } else if (!Focus.empty()) {
    Focus.clear();  // the ring goes first; Return reads the lines again
  } else if (!Stage.IsOpen && !HasMetaScreen()) {
    modalstate::Windows(MenuWindow, ExitConfirm).Open(menustate::MenuMode::Save);
  }
}

// Header buttons (not in the open phase), footer icons, the history's close.
bool Day::clickOnUI(const platform::InputSnapshot& in) {
  if (IsIntro) return false;
  if (!Stage.IsOpen && !MenuWindow.IsOpen()) {
    if (auto nav = GetHoveredHeaderNav(in); !nav.empty()) {
      selectNav(nav);
      return true;
    }
  }
  if (auto icon = GetHoveredIcon(in); !icon.empty()) {
    if (icon == "skip") Dialogue.IsSkipping = !Dialogue.IsSkipping;
    if (icon == "backlog") Dialogue.IsHistoryOpen = true;
    return true;
  }
  if (ClickClosesHistory(in)) {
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

// Not over a window, the history or a gift being given, nor once the day ends.
bool Day::canHideInterface() const {
  if (HasMetaScreen() || destination_) return false;
  const auto pick = PickStatus();
  return pick == PickStage::None || pick == PickStage::Choosing;
}

bool Day::clickWouldAdvance(const platform::InputSnapshot& in) const {
  return !IsSuspended() && GetHoveredIcon(in).empty() && (Stage.IsOpen || GetHoveredHeaderNav(in).empty());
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

std::string Day::GetHoveredSurvivor(const platform::InputSnapshot& in) const {
  if (Scripter.SelectState != scripter::Pending::Select && PickStatus() != PickStage::Dragging) return "";
  if (HasMetaScreen()) return "";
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

std::string Day::GetHoveredItem(const platform::InputSnapshot& in) const {
  if (PickStatus() != PickStage::Choosing || !Dialogue.IsLineFullyShown || HasMetaScreen()) return "";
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

layout::ConfirmOption Day::GetHoveredConfirmOption(const platform::InputSnapshot& in) const { return confirmstate::GetHoveredConfirmOption(in); }

// A survivor figure clicked while the prompt shows jumps to its branch; a
// click elsewhere completes the prompt.
void Day::clickOnSelect(const platform::InputSnapshot& in) {
  enterCurrentLine();
  const std::string sd = GetHoveredSurvivor(in);
  if (sd.empty()) {
    if (!Dialogue.IsLineFullyShown) Dialogue.IsLineFullyShown = true;
    return;
  }
  if (Scripter.IsTalkable(sd)) Choose(sd);
}

void Day::pressOnPick(const platform::InputSnapshot& in) {
  enterCurrentLine();
  if (!Dialogue.IsLineFullyShown) {
    Dialogue.IsLineFullyShown = true;
    return;
  }
  const int y = in.cursorY;
  if (y <= layout::Pixel(kPickBandTop).ToInt() || y >= layout::Pixel(kPickBandBottom).ToInt()) return;
  switch (PickStatus()) {
    case PickStage::Choosing:
      Gift.Pick.SelectedItem = GetHoveredItem(in);
      break;
    case PickStage::Confirming: {
      const auto option = GetHoveredConfirmOption(in);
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
void Day::releaseOnPick(const platform::InputSnapshot& in) {
  if (PickStatus() != PickStage::Dragging) return;
  const std::string face = GetHoveredSurvivor(in);
  if (face.empty()) {
    Gift.Pick.SelectedItem.clear();
    return;
  }
  Gift.Pick.SelectedFace = face;
  Gift.Pick.IsConfirmed = resource::GetItem(Gift.Pick.SelectedItem).Effect.Appeal == 0;
}

void Day::updatePick(const platform::InputSnapshot& in) {
  switch (PickStatus()) {
    case PickStage::None:
      Gift.DragAndDrop = {};
      break;
    case PickStage::Choosing: {
      // The offset kept for dragging is the one of the last update before the press.
      const std::string id = GetHoveredItem(in);
      const layout::Box p = id.empty() ? emptyBox() : resource::GetItem(id).Position;
      Gift.DragAndDrop = {id, in.cursorX - p.Left.ToInt(), in.cursorY - p.Top.ToInt(), 0, 0, std::nullopt};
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
