#pragma once
// The part every scripter shares: it walks a scene's command list, runs the
// effects registered for each command kind, stops at continuous commands and
// records every line it visits in the backlog.
//
// Effects take the state they act on as a parameter: the state passes itself
// to Exec/Next, so a copied state's scripter acts on the copy, never on the
// state it was copied from. The registry, the label table and the command
// lists are shared between copies and never deep-copied (registering on a
// copy copies its registry first).
//
// A scene kind's scripter is a thin layer over Core:
//
//   namespace game::state { class Day; }
//   class Day : public Core<script::DayScript, state::Day> {
//    public:
//     util::Status Load() {
//       TRY_ASSIGN(auto s, script::LoadDayCSV(*Loader, ID, Lang));
//       SetScripts(std::move(s), nullptr, [](Page, const script::DayScript& c) -> std::optional<LabelKey> {
//         if (auto* l = std::get_if<script::Label>(&c)) return LabelKey{0, l->Name, l->Option, l->Suboption};
//         if (auto* k = std::get_if<script::Skit>(&c)) return LabelKey{1, k->ID};
//         ...
//         return std::nullopt;
//       });
//       return {};
//     }
//     // The scripter's own effects run before the state's, through a hook
//     // given to every walk (it may move the walk with SetCurrentID).
//     bool Exec(state::Day& s) { IsFlashing = false; return Core::Exec(s, own()); }
//     bool Next(state::Day& s) { IsFlashing = false; return Core::Next(s, own()); }
//     void Resume(state::Day& s) { Core::Resume(s, own()); }
//    private:
//     auto own() { return [this](const script::DayScript& c, bool inHistory) { ownEffect(c, inHistory); }; }
//   };
//   // in the day state:  Scripter.Register<script::BG>([](state::Day& s, const script::BG& c) { ... }, true);
//
// The night layer plays its misc list as the second page (PlayMisc,
// ReturnToMain); labels of both lists share one table.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/errors.h"
#include "game/savedata/savedata.h"
#include "lib/fs.h"

namespace game::scripter {

// ---- Command kinds ---------------------------------------------------------------

template <typename T, typename Variant>
struct KindIndexOf;
template <typename T, typename... Kinds>
struct KindIndexOf<T, std::variant<Kinds...>> {
  static constexpr std::size_t count = (std::size_t{std::is_same_v<T, Kinds>} + ...);
  static_assert(count == 1, "the command kind must appear exactly once among the scene kind's commands");
  static constexpr std::size_t value = [] {
    constexpr bool same[] = {std::is_same_v<T, Kinds>...};
    std::size_t i = 0;
    while (!same[i]) ++i;
    return i;
  }();
};
// The position of command kind T in the scene kind's variant (its dispatch key).
template <typename T, typename Variant>
inline constexpr std::size_t KindIndex = KindIndexOf<T, Variant>::value;

template <typename Variant>
struct ContinuousKinds;
template <typename... Kinds>
struct ContinuousKinds<std::variant<Kinds...>> {
  static constexpr std::array<bool, sizeof...(Kinds)> value = {Kinds::kContinuous...};
};

// ---- Backlog ---------------------------------------------------------------------

// A scene kind has one list of commands ("main"); the night has a second one
// ("misc") for its scold scenes.
enum class Page : unsigned char { Main, Misc };
std::string_view PageName(Page page);

struct BacklogEntry {
  Page page = Page::Main;
  int index = 0;
  bool operator==(const BacklogEntry&) const = default;
};

// Every line a walk visited, in order.
struct Backlog {
  std::vector<BacklogEntry> Entries;

  void Push(Page page, int index) { Entries.push_back({page, index}); }
  std::size_t size() const { return Entries.size(); }
  bool empty() const { return Entries.empty(); }
  const BacklogEntry& operator[](std::size_t i) const { return Entries[i]; }
  auto begin() const { return Entries.begin(); }
  auto end() const { return Entries.end(); }

  // As the save data keeps it: "main-0", "misc-3", ...
  std::vector<savedata::ScriptKey> Keys() const;
  // From the save data; a key of another page, or without "-", is
  // "invalid backlog key: <key>". A number that does not read is 0, as
  // savedata::Parse reads it.
  static util::Result<Backlog> FromKeys(const std::vector<savedata::ScriptKey>& keys);

  bool operator==(const Backlog&) const = default;
};

// ---- Labels ----------------------------------------------------------------------

// A label's key; which Type stands for what is the scene kind's choice
// (day: 0 label, 1 skit, 2 else/end; night: 0 skit, 1 label, 2 misc).
struct LabelKey {
  int Type = 0;
  std::string ID, Option, Suboption;

  LabelKey() = default;
  LabelKey(int type, std::string id, std::string option = {}, std::string suboption = {})
      : Type(type), ID(std::move(id)), Option(std::move(option)), Suboption(std::move(suboption)) {}
};

// Label key -> line index, built when a script is loaded and shared by copies.
class Labels {
 public:
  // Enters a line; a key met again takes the later line.
  void Set(LabelKey key, int line);
  std::optional<int> Find(int type, std::string_view id, std::string_view option = {},
                          std::string_view suboption = {}) const;
  std::size_t Size() const { return map_ ? map_->size() : 0; }

 private:
  using View = std::tuple<int, std::string_view, std::string_view, std::string_view>;
  static View view(const LabelKey& k) { return {k.Type, k.ID, k.Option, k.Suboption}; }
  static const View& view(const View& v) { return v; }
  struct Less {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return view(a) < view(b);
    }
  };
  using Map = std::map<LabelKey, int, Less>;
  std::shared_ptr<Map> map_;
};

// ---- Blocks and jumps ------------------------------------------------------------
//
// The helpers return the position to give SetCurrentID from inside an effect:
// the walk's step then moves one line on, so "onto line i" is i - 1 and
// "just after line i" is i. std::nullopt: the walk goes on where it is.

// An if whose condition fails: just after its else line, else onto its end
// line. blockType is the kind's label type of else and end lines (keys
// {blockType, id, "else"} and {blockType, id, "end"}).
std::optional<int> SkipIfBranch(const Labels& labels, int blockType, std::string_view id);
// An else line reached from the end of its if-branch: onto its end line.
std::optional<int> SkipElseBranch(const Labels& labels, int blockType, std::string_view id);
// The skit a jump names: "back" is the current skit, "next" the current
// skit's number plus one (none when the current skit ID is not a whole
// number); anything else is a skit ID.
std::optional<std::string> JumpDestination(std::string_view dest, std::string_view currentSkitID);
// A jump: onto the skit line of JumpDestination (key {skitType, skit}).
std::optional<int> JumpTarget(const Labels& labels, int skitType, std::string_view dest,
                              std::string_view currentSkitID);

// ---- The core --------------------------------------------------------------------

// The default own-effects hook: a scene kind without effects of its own.
struct NoOwnEffects {
  template <typename Command>
  void operator()(const Command&, bool) const {}
};

// The fault of a walk that came back to a line it had already run, with no
// line waiting in between: "endless loop with no waiting line: <where>".
[[noreturn]] void LoopFault(std::string_view where);
// The same, naming the file line of command `index` of the script at `path`
// (the command index when the file cannot be read again).
[[noreturn]] void LoopFault(const lib::FileSystem& fs, std::string_view path, int index);

template <typename Command, typename Owner>
class Core {
 public:
  using Lines = std::shared_ptr<const std::vector<Command>>;
  static constexpr std::size_t kKinds = std::variant_size_v<Command>;

  // Every line visited by Exec, in order; Resume replays it.
  scripter::Backlog Backlog;

  // ---- Script ----

  // Replaces the command lists and empties the label table; positions,
  // backlog and effects stay.
  void SetScripts(Lines main, Lines misc = nullptr) {
    main_ = std::move(main);
    misc_ = std::move(misc);
    // Not "= {}": clang 14 (the browser build's compiler) calls the temporary's
    // implicit destructor from a template without ever defining it.
    labels_ = Labels();
    std::size_t lines = size(Page::Main) + size(Page::Misc);
    if (Backlog.Entries.capacity() < lines) Backlog.Entries.reserve(lines);
  }
  // The same, and enters the lines labelOf(page, line) names, main then misc.
  template <typename LabelOf>
  void SetScripts(Lines main, Lines misc, LabelOf&& labelOf) {
    SetScripts(std::move(main), std::move(misc));
    for (Page page : {Page::Main, Page::Misc}) {
      const Lines& lines = list(page);
      if (!lines) continue;
      for (std::size_t i = 0; i < lines->size(); ++i)
        if (std::optional<LabelKey> key = labelOf(page, (*lines)[i])) labels_.Set(std::move(*key), static_cast<int>(i));
    }
  }
  const Lines& Scripts() const { return main_; }
  const Lines& MiscScripts() const { return misc_; }
  const Labels& LabelTable() const { return labels_; }

  // The line at a position; nullptr outside the list.
  const Command* At(Page page, int index) const {
    const Lines& lines = list(page);
    if (!lines || index < 0 || index >= static_cast<int>(lines->size())) return nullptr;
    return &(*lines)[static_cast<std::size_t>(index)];
  }
  // The first line of kind T in the main list.
  template <typename T>
  const T* First() const {
    if (main_)
      for (const Command& c : *main_)
        if (const T* t = std::get_if<T>(&c)) return t;
    return nullptr;
  }
  static bool IsContinuous(const Command& c) { return ContinuousKinds<Command>::value[c.index()]; }

  // ---- Positions ----

  // Index in the main list of the line being run or last run.
  int CurrentID() const { return currentID_; }
  // Index of the last continuous main line reached; 0 until one is.
  int LastContinuousID() const { return lastContinuousID_; }
  // Index in the misc list while it plays, else -1.
  int CurrentMiscID() const { return miscID_; }
  bool PlayingMisc() const { return miscID_ != -1; }
  // The misc position while it plays; else the last continuous line, or
  // the current one while none has been reached (0 reads as "nothing yet").
  int CurrentContinuousID() const {
    if (PlayingMisc()) return miscID_;
    return lastContinuousID_ != 0 ? lastContinuousID_ : currentID_;
  }
  // The current continuous line: the line at the position if continuous,
  // else the last continuous main line; nullptr when neither is.
  const Command* CurrentLine() const {
    const Command* here = PlayingMisc() ? At(Page::Misc, miscID_) : At(Page::Main, currentID_);
    if (here && IsContinuous(*here)) return here;
    const Command* last = At(Page::Main, lastContinuousID_);
    if (last && IsContinuous(*last)) return last;
    return nullptr;
  }

  // The position as a backlog key: "misc-N" while the misc list plays, else
  // "main-N" of the line being run or last run.
  std::string PositionKey() const {
    return PlayingMisc() ? "misc-" + std::to_string(miscID_) : "main-" + std::to_string(currentID_);
  }

  // Effects move the walk: the step after the effect adds one.
  void SetCurrentID(int id) { currentID_ = id; }
  // Leaves the main list for the misc list at `index`.
  void PlayMisc(int index) { miscID_ = index; }
  // Back from the misc list, with the main position `currentID`.
  void ReturnToMain(int currentID) {
    miscID_ = -1;
    currentID_ = currentID;
  }

  // ---- Effects ----

  // Adds an effect for command kind T, run after those registered before it;
  // `effect` is called as effect(Owner&, const T&). Effects not to run
  // while the backlog is replayed (Resume) say so with shouldExecutedInHistory.
  template <typename T, typename F>
  void Register(F&& effect, bool shouldExecutedInHistory = true) {
    static_assert(std::is_invocable_v<F&, Owner&, const T&>, "an effect takes (Owner&, const T&)");
    if (!registry_ || registry_.use_count() > 1)
      registry_ = registry_ ? std::make_shared<Registry>(*registry_) : std::make_shared<Registry>();
    registry_->byKind[KindIndex<T, Command>].push_back(
        {[f = std::forward<F>(effect)](Owner& owner, const Command& c) {
           const T* t = std::get_if<T>(&c);
           if (!t) util::Panic("unreachable");
           f(owner, *t);
         },
         shouldExecutedInHistory});
  }
  std::size_t EffectCount() const {
    std::size_t n = 0;
    if (registry_)
      for (const auto& effects : registry_->byKind) n += effects.size();
    return n;
  }

  // ---- Walking ----

  // Runs lines from the position on, recording each in the backlog, until
  // a continuous line (returns false; it becomes current) or the list's last
  // line (returns true: the script is over and the position stays on it).
  // For every line, `own(line, false)` runs first, then the line kind's
  // effects in registration order. A position outside the list runs nothing
  // and reports the end.
  //
  // A walk that comes back to a line it has already run is caught in a jump
  // cycle with nothing to wait for: played on, it would spin for ever and
  // fill the backlog. That is a script mistake and a fault: `own.Loop(page,
  // index)` when the hook has one (it names the script), else LoopFault.
  template <typename Own = NoOwnEffects>
  bool Exec(Owner& owner, Own&& own = {}) {
    std::vector<bool> seen(size(Page::Main) + size(Page::Misc));
    for (;;) {
      int& pos = position();
      const int n = static_cast<int>(size(page()));
      if (pos < 0 || pos >= n) {
        pos = pos < 0 || n == 0 ? 0 : n - 1;
        return true;
      }
      Backlog.Push(page(), pos);
      const std::size_t mark = (page() == Page::Misc ? size(Page::Main) : 0) + static_cast<std::size_t>(pos);
      if (seen[mark]) {
        if constexpr (requires { own.Loop(page(), pos); }) own.Loop(page(), pos);
        LoopFault(std::string(PageName(page())) + "-" + std::to_string(pos));
      }
      seen[mark] = true;
      if (RunLine(owner, false, own)) return false;
      // An effect may have moved the walk, even to the other page.
      int& next = position();
      if (next >= static_cast<int>(size(page())) - 1) return true;
      ++next;
    }
  }
  // One line on, then Exec.
  template <typename Own = NoOwnEffects>
  bool Next(Owner& owner, Own&& own = {}) {
    ++position();
    return Exec(owner, std::forward<Own>(own));
  }
  // Runs the line at the position without recording it; in history mode the
  // effects registered with shouldExecutedInHistory false are skipped.
  // Returns whether the line is continuous (a main one becomes the last
  // continuous line).
  template <typename Own = NoOwnEffects>
  bool RunLine(Owner& owner, bool inHistory, Own&& own = {}) {
    const Command* line = At(page(), position());
    if (!line) return false;
    own(*line, inHistory);
    if (registry_) {
      // Effects registered while these run wait for the next line.
      std::shared_ptr<const Registry> registry = registry_;
      for (const Effect& e : registry->byKind[line->index()])
        if (!inHistory || e.shouldExecutedInHistory) e.fn(owner, *line);
    }
    if (!IsContinuous(*line)) return false;
    if (!PlayingMisc()) lastContinuousID_ = currentID_;
    return true;
  }
  // Rebuilds the scene from the backlog (after a load): every entry's line
  // runs again, without being recorded; the entries visited before the
  // second-to-last continuous entry run in history mode, that one and those
  // after it in full. The limit is a place in the backlog, not a line index:
  // a line visited again after a jump back (a skit replayed for its select)
  // has a smaller index than lines visited before it, and must still run in
  // full when it is among the last. Entries outside the lists are skipped.
  template <typename Own = NoOwnEffects>
  void Resume(Owner& owner, Own&& own = {}) {
    const std::size_t n = Backlog.size();
    std::size_t limit = 0;
    int continuous = 0;
    for (std::size_t i = n; i-- > 0;) {
      const Command* c = At(Backlog[i].page, Backlog[i].index);
      if (c && IsContinuous(*c) && ++continuous == 2) {
        limit = i;
        break;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      const BacklogEntry e = Backlog[i];
      if (!At(e.page, e.index)) continue;
      if (e.page == Page::Misc) {
        miscID_ = e.index;
      } else {
        miscID_ = -1;
        currentID_ = e.index;
      }
      RunLine(owner, i < limit, own);
    }
  }

 private:
  struct Effect {
    std::function<void(Owner&, const Command&)> fn;
    bool shouldExecutedInHistory = true;
  };
  struct Registry {
    std::array<std::vector<Effect>, kKinds> byKind;
  };

  Page page() const { return PlayingMisc() ? Page::Misc : Page::Main; }
  int& position() { return PlayingMisc() ? miscID_ : currentID_; }
  const Lines& list(Page p) const { return p == Page::Misc ? misc_ : main_; }
  std::size_t size(Page p) const { return list(p) ? list(p)->size() : 0; }

  Lines main_, misc_;
  Labels labels_;
  int currentID_ = 0;
  int lastContinuousID_ = 0;
  int miscID_ = -1;
  std::shared_ptr<Registry> registry_;
};

}  // namespace game::scripter
