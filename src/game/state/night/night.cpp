#include "game/state/night/night.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "base/log.h"
#include "base/number.h"
#include "base/utf8.h"
#include "game/settings/settings.h"
#include "game/util/debug.h"
#include "game/util/focus.h"
#include "game/util/reveal.h"
#include "game/windowstate/modalstate/modalstate.h"
#include "platform/input.h"

namespace game::state {

namespace {

// Into the fully visible stage, the heroine's mouth closes.
constexpr int kTalkingTicks = 40;

bool isPause(char32_t c) {
  switch (c) {
    case U'.': case U',': case U'?': case U'!':
    case U'\u3002': case U'\u3001': case U'\uFF1F': case U'\uFF01': case U'\u2015':
      return true;
    default:
      return false;
  }
}

std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(util::DecodeUTF8(s, i));
  return out;
}

// An end tick of 0 (a wait of 0 seconds, an empty line) would never be
// crossed by an advance: such a stage ends on its first update.
int endTick(int ticks) { return std::max(ticks, 1); }

script::GoTo goTo(std::string scene) {
  script::GoTo g;
  g.SceneName = std::move(scene);
  return g;
}

}  // namespace

std::string_view Name(WhisperStatus s) {
  switch (s) {
    case WhisperStatus::FloatingIn: return "FloatingIn";
    case WhisperStatus::FullyVisible: return "FullyVisible";
    case WhisperStatus::FloatingOut: return "FloatingOut";
    case WhisperStatus::NoText: return "NoText";
  }
  return "Unknown";
}

std::string_view Name(DeathStatus s) {
  switch (s) {
    case DeathStatus::Alive: return "alive";
    case DeathStatus::Shifting: return "shifting";
    case DeathStatus::Dying: return "dying";
    case DeathStatus::GameOver: return "gameover";
  }
  return "";
}

std::string_view Name(ExpressionVariant v) {
  switch (v) {
    case ExpressionVariant::Waiting: return "Waiting";
    case ExpressionVariant::Vocal: return "Vocal";
    case ExpressionVariant::Shut: return "Shut";
  }
  return "";
}

// ---- Loading ---------------------------------------------------------------------

util::Status Night::Load(const savedata::Data& data) {
  if (IsLoaded) return {};
  Scolds = data.Scolds;
  if (data.Backlog && !data.Backlog->empty()) {
    TRY_ASSIGN_WRAP(Scripter.Backlog, scripter::Backlog::FromKeys(*data.Backlog), "failed to read night backlog");
  }
  TRY_ASSIGN_WRAP(ID, util::ParseInt(data.Progress.SceneID), "failed to convert night scene name to int");
  Scripter.ID = ID;
  Scripter.Loader = std::make_shared<script::NightCsvLoader>();
  Scripter.Lang = settings::Current.Lang;
  TRY(Scripter.Load());
  registerEffects();
  IsIntro = true;
  Menu.HasCurrentData = true;
  IsLoaded = true;
  return {};
}

util::Status Night::ReloadScripts() {
  TRY(Scripter.Load());
  if (!executed_ || Scripter.PlayingMisc() || Death.Status != DeathStatus::Alive) return {};
  Scripter.SetCurrentID(Scripter.OriginID());
  Answer = {};
  Scripter.Exec(*this);
  endIfOver();
  buildWhisper();
  return {};
}

void Night::Save(savedata::Data& data) const {
  if (!IsLoaded) return;  // nothing taken yet: the data's are still current
  data.Scolds = Scolds;
  data.Backlog = Scripter.Backlog.Keys();
}

// Effects take the state they act on: a copy's scripter changes the copy.
void Night::registerEffects() {
  Scripter.Register<script::GoTo>([](Night& s, const script::GoTo& c) { s.Destination = c; });
  Scripter.Register<script::Play>([](Night& s, const script::Play& c) { s.Sound.Ask(c); });
}

// ---- Update ----------------------------------------------------------------------

util::Status Night::Update(const frame::Frame& f) {
  const auto& in = f.Input;
  ShouldReset = false;
  KeyPicked.clear();
  Tick.Advance(1);
  // The opening instants (music, cake) run behind the intro card. A flag
  // rather than "CurrentID() is 0": a script whose first line is continuous
  // stays at 0.
  if (!executed_) {
    executed_ = true;
    Answer = {};
    Scripter.Exec(*this);
    endIfOver();
    buildWhisper();
  }
  // The exit question takes the whole update.
  if (ExitConfirm) {
    modalstate::Windows windows(Menu, ExitConfirm);
    auto answer = windows.Update(f);
    if (answer && *answer && (*answer)->Yes()) Destination = goTo("title");
    return {};
  }
  updateSkipping(in);
  if (IsIntro) {
    updateIntro(f);
    return {};
  }
  if (updateWhisper() && Death.Status == DeathStatus::Alive) forward();
  followFloatOut();
  updateCandidates(in);
  ShouldReset = updateDeath(in);
  if (CakeTick.name != Scripter.Cake) CakeTick.Change(Scripter.Cake);
  CakeTick.Advance(1);
  if (util::DebugSkipToNextScene(f.Input)) Destination = Scripter.DefaultDestination();
  return {};
}

void Night::endIfOver() {
  if (!Scripter.IsOver() || Destination) return;
  // A night that runs past its last line without a goto would say its last
  // line again and again: leave for its first goto, else the title.
  util::log::Printf("night {} ended without a goto", ID);
  Destination = Scripter.DefaultDestination();
  if (!Destination) Destination = goTo("title");
}

// ---- Whisper ---------------------------------------------------------------------

int Night::LettersPerRow() const {
  return Scripter.Cake == "desk-up" || Scripter.Cake == "desk-down" ? 34 : 40;
}

int Night::FloatInTicksPerLetter() const { return Scripter.Lang == "en" ? 3 : 5; }

int Night::FloatInDuration() const { return FloatInTicksPerLetter() * static_cast<int>(Whisper.FullMsg.size()); }

int Night::FullyVisibleDuration() const {
  std::size_t longest = Whisper.FullMsg.size();
  for (const auto& c : Scripter.Candidates) longest = std::max(longest, resource::GetCandidate(c.ID).Name.size());
  int l = static_cast<int>(longest);
  // ceil(0.8 * l + 40) for English, l + 40 otherwise, in whole numbers.
  if (Scripter.Lang == "en") return (4 * l + 200 + 4) / 5;
  return l + 40;
}

int Night::FloatOutDuration() const { return static_cast<int>(Whisper.FullMsg.size()) + kLetterFloatOutTicks; }

double Night::WhisperProgress() const {
  const auto& w = Whisper;
  switch (w.Status) {
    case WhisperStatus::FloatingIn:
      return w.TotalTick.t / static_cast<double>(FloatInDuration());
    case WhisperStatus::FloatingOut:
      return 1 - (w.TotalTick.t - WhisperFloatedOutAt) / static_cast<double>(FloatOutDuration());
    default:
      return 1;
  }
}

void Night::buildWhisper() {
  state::Whisper w;
  w.ID = Scripter.CurrentID();
  if (const auto* line = Scripter.CurrentLine()) {
    w.FullMsg = util::WrapForReveal(script::Message(*line), LettersPerRow());
    w.WaitFrames = script::Frames(*line);
  }
  w.fullRunes = decode(w.FullMsg);
  w.ShownMsg.reserve(w.fullRunes.size());
  w.Status = w.FullMsg.empty() ? WhisperStatus::NoText : WhisperStatus::FloatingIn;
  Whisper = std::move(w);
}

bool Night::reveal(int n) {
  auto shown = util::RevealLetters(Whisper.FullMsg, n);
  Whisper.ShownMsg.assign(Whisper.fullRunes, 0, static_cast<std::size_t>(shown.Letters));
  return shown.Complete;
}

bool Night::updateWhisper() {
  auto& w = Whisper;
  if (!w.StageTick.phase) buildWhisper();
  w.StageTick.Advance(Speed());
  w.TotalTick.Advance(Speed());
  bool ended = false;
  switch (w.Status) {
    case WhisperStatus::FloatingIn:
      if (w.AllShownAt < 0)
        util::RevealPace{1, FloatInTicksPerLetter()}.Due(w.StageTick, [&](int n) {
          if (reveal(n)) w.AllShownAt = w.TotalTick.t;
        });
      // Shown only once the last letter has dropped into its place: a reply
      // picked from then on is on time.
      if (w.AllShownAt >= 0 && w.TotalTick.t - w.AllShownAt >= kLetterLandTicks) w.Status = WhisperStatus::FullyVisible;
      break;
    case WhisperStatus::FullyVisible:
      if (w.ShownMsg.size() != w.fullRunes.size()) w.ShownMsg = w.fullRunes;
      if (w.StageTick.IsOnce(FullyVisibleDuration())) w.Status = WhisperStatus::FloatingOut;
      break;
    case WhisperStatus::FloatingOut:
      ended = w.StageTick.IsOnce(FloatOutDuration());
      break;
    case WhisperStatus::NoText:
      ended = w.StageTick.IsOnce(endTick(w.WaitFrames));
      break;
  }
  // Each stage counts from the update after the one in which it began.
  w.StageTick.Follow(w.Status);
  return ended;
}

void Night::followFloatOut() {
  if (Whisper.Status == WhisperStatus::FloatingIn)
    WhisperFloatedOutAt = 0;
  else if (Whisper.Status == WhisperStatus::FloatingOut && WhisperFloatedOutAt == 0)
    WhisperFloatedOutAt = Whisper.TotalTick.t;
}

void Night::forward() {
  const bool wasDeskDown = Scripter.Cake == "desk-down";
  auto verdict = Scripter.Answer(*this, Answer.ID, Answer.OnTime(), Scolds);
  if (verdict.Death) {
    // From the desk view she first turns to the player.
    Death.Status = wasDeskDown ? DeathStatus::Shifting : DeathStatus::Dying;
    Death.Reason = *verdict.Death;
    return;
  }
  Answer = {};
  endIfOver();
  buildWhisper();
}

bool Night::IsTalking() const {
  const auto& w = Whisper;
  if (w.Status == WhisperStatus::FloatingOut) return false;
  if (w.Status == WhisperStatus::FullyVisible && w.StageTick.t >= kTalkingTicks) return false;
  if (w.ShownMsg.empty()) return false;
  return !isPause(w.ShownMsg.back());
}

ExpressionVariant Night::GetExpressionVariant() const {
  return IsTalking() ? ExpressionVariant::Vocal : ExpressionVariant::Shut;
}

// ---- Replies ---------------------------------------------------------------------

void Night::updateCandidates(const platform::InputSnapshot& in) {
  for (auto& p : CandidatePositions) p.Drift();
  if (Whisper.TotalTick.IsOnce(1)) {
    CandidatePositions = layout::night::NewCandidates(Scripter.Cake);
    FocusedReply = -1;
  }
  pickByKey(in);
  if (!in.left.released) return;
  // Picking is possible in every stage; the last pick counts.
  if (auto id = GetHoveredCandidate(in); !id.empty()) Answer = {std::move(id), Whisper.Status};
}

// The keys pick as a click does, while the replies are on screen: a number
// key the reply of that number, Return the one the arrows point at.
void Night::pickByKey(const platform::InputSnapshot& in) {
  const int shown = ReplyDrop() ? static_cast<int>(RepliesShown()) : 0;
  if (FocusedReply >= shown) FocusedReply = -1;
  if (shown == 0) return;
  int pick = -1;
  for (int k = 0; k < 9; ++k)
    if (in.KeyJustPressed(static_cast<platform::Key>(static_cast<int>(platform::Key::Digit1) + k)) && k < shown) pick = k;
  if (pick >= 0) {
    FocusedReply = pick;
  } else if (const auto step = util::FocusStepOf(in); step != util::FocusStep::None) {
    // The replies drift, so the arrows go round them in their order.
    const bool back = step == util::FocusStep::Previous || step == util::FocusStep::Up || step == util::FocusStep::Left;
    util::FocusList order;
    order.Boxes.resize(static_cast<std::size_t>(shown));
    FocusedReply = order.Move(FocusedReply, back ? util::FocusStep::Previous : util::FocusStep::Next);
  } else if (platform::ConfirmKeyPressed(in) && FocusedReply >= 0) {
    pick = FocusedReply;
  }
  if (pick < 0) return;
  KeyPicked = Scripter.Candidates[static_cast<std::size_t>(pick)].ID;
  Answer = {KeyPicked, Whisper.Status};
}

std::optional<double> Night::ReplyDrop(int ahead) const {
  const auto& w = Whisper;
  const int t = w.TotalTick.t + ahead;
  if (IsDying() || t < kRepliesFrom) return std::nullopt;
  if (w.Status == WhisperStatus::FloatingIn || w.Status == WhisperStatus::FullyVisible) return 500.0 / (t + 5);
  // Sinking, faster and faster, until gone below the screen.
  const int d = t - WhisperFloatedOutAt;
  if (d >= 54) return std::nullopt;
  return 150.0 / (55 - d) - 1;
}

resource::CandidateID Night::GetHoveredCandidate(const platform::InputSnapshot& in) const {
  const auto drop = ReplyDrop();
  if (!drop) return {};
  const double s = layout::Scale();
  // Later replies are drawn over earlier ones: the topmost takes the click.
  for (std::size_t i = RepliesShown(); i-- > 0;) {
    const auto& p = CandidatePositions[i];
    if (std::abs(in.cursorX - p.Cx * s) <= layout::night::kCandidateHalfWidth * s &&
        std::abs(in.cursorY - (p.Cy + *drop) * s) <= layout::night::kCandidateHalfHeight * s)
      return Scripter.Candidates[i].ID;
  }
  return {};
}

// ---- Intro card, skipping, exit ------------------------------------------------

bool Night::IsSkipButtonHovered(const platform::InputSnapshot& in) const {
  return layout::night::kSkipButton.Contains(in.cursorX, in.cursorY);
}

bool Night::IsResetHovered(const platform::InputSnapshot& in) const {
  return layout::night::kRetryButton.Contains(in.cursorX, in.cursorY);
}

void Night::updateSkipping(const platform::InputSnapshot& in) {
  IsSkipping = IsSkippable() && (in.KeyHeld(platform::Key::S) || (IsSkipButtonHovered(in) && in.left.duration > 0));
}

void Night::updateIntro(const frame::Frame& f) {
  IntroTick.Advance(1);
  modalstate::Windows windows(Menu, ExitConfirm);
  if (windows.IsOpen()) {
    // The card stays; a slot list that cannot be read shows no slots.
    if (auto st = windows.Update(f); !st) util::log::Printf("night menu: {}", st.error().Text());
    return;
  }
  const auto& in = f.Input;
  if (IntroTick.t > 1 && !IsIntroFading()) {
    // The arrows and Tab move the ring over the card's buttons; Return presses
    // the one it is on, else goes on as a click beside them. Esc drops the
    // ring, else opens the card's menu.
    const auto navs = layout::night::IntroNavs();
    if (const auto step = util::FocusStepOf(in); step != util::FocusStep::None) {
      util::FocusList list;
      int from = -1;
      for (const auto& [name, box] : navs) {
        if (name == FocusedNav) from = static_cast<int>(list.Boxes.size());
        list.Boxes.push_back(box);
      }
      FocusedNav = navs[static_cast<std::size_t>(list.Move(from, step))].first;
    }
    if (in.KeyJustPressed(platform::Key::Escape)) {
      if (FocusedNav.empty()) windows.Open(menustate::MenuMode::Save);
      FocusedNav.clear();
      return;
    }
    if (platform::ConfirmKeyPressed(in)) {
      const std::string nav = std::exchange(FocusedNav, "");
      if (nav == "quit")
        windows.Ask("exit");
      else if (auto page = menustate::MenuModeNamed(nav))
        windows.Open(*page);
      else
        IntroTick.Change(IntroPhase::Fading);
      return;
    }
  }
  // The release of the click that opened the night does not count.
  if (in.left.released && !IsIntroFading() && IntroTick.t > 1) {
    FocusedNav.clear();  // the mouse takes over
    for (const auto& [name, box] : layout::night::IntroNavs()) {
      if (!box.Contains(in.cursorX, in.cursorY)) continue;
      if (name == "quit")
        windows.Ask("exit");
      else if (auto page = menustate::MenuModeNamed(name))
        windows.Open(*page);
      return;
    }
    IntroTick.Change(IntroPhase::Fading);
  }
  if (IsIntroFading() && IntroTick.IsOnce(kIntroFadeTicks)) IsIntro = false;
}

// ---- Death -----------------------------------------------------------------------

bool Night::updateDeath(const platform::InputSnapshot& in) {
  auto& d = Death;
  d.Tick.Advance(1);
  // A stage's timer is its own only from the update after it began (before
  // that it still counts the previous stage).
  if (d.Tick.phase == d.Status) {
    if (d.Status == DeathStatus::Shifting && d.Tick.IsOnce(kShiftingTicks))
      d.Status = DeathStatus::Dying;
    else if (d.Status == DeathStatus::Dying && d.Tick.IsOnce(kDyingTicks))
      d.Status = DeathStatus::GameOver;
  }
  d.Tick.Follow(d.Status);
  if (d.Status == DeathStatus::GameOver && d.Tick.IsOnce(kCutToBlackAt)) Sound.Play("night", "dead");
  // Return presses the retry button, the screen's only one.
  return d.Status == DeathStatus::GameOver &&
         ((in.left.released && IsResetHovered(in)) || platform::ConfirmKeyPressed(in));
}

}  // namespace game::state
