#include "paths.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/scripter/core/core.h"
#include "game/scripter/day/day.h"
#include "game/scripter/night/night.h"
#include "game/settings/settings.h"
#include "game/state/day/day.h"
#include "game/state/night/night.h"
#include "lib/fs.h"

namespace pathlint {

namespace {

namespace script = game::script;
namespace scripter = game::scripter;
using scripter::BacklogEntry;
using scripter::Page;

// Distinct stops explored in one script at most: a day with many gifts in a
// row multiplies its paths, and a check must end.
constexpr std::size_t kMaxStops = 20000;

// The problems of one scene, by file line, each once.
class Problems {
 public:
  enum class Style { Day, Night };
  struct File {
    std::string path;
    std::vector<int> lines;
  };

  Problems(Style style, File main, File misc = {}) : style_(style), main_(std::move(main)), misc_(std::move(misc)) {}

  void Add(BacklogEntry at, std::string text) {
    const File& f = at.page == Page::Misc ? misc_ : main_;
    const int line = at.index >= 0 && at.index < static_cast<int>(f.lines.size())
                         ? f.lines[static_cast<std::size_t>(at.index)]
                         : at.index;
    items_.insert({at.page == Page::Misc, line, std::move(text)});
  }

  std::vector<util::Error> Errors() const {
    std::vector<util::Error> out;
    for (const auto& [misc, line, text] : items_) {
      const std::string& path = misc ? misc_.path : main_.path;
      out.push_back(util::Error(style_ == Style::Day ? fmt::format("{}:{}: {}", path, line, text)
                                                     : fmt::format("{}: line {}: {}", path, line, text)));
    }
    return out;
  }

 private:
  Style style_;
  File main_, misc_;
  std::set<std::tuple<bool, int, std::string>> items_;
};

std::optional<Problems::File> file(const lib::FileSystem& fs, const std::string& path) {
  auto lines = script::CommandLines(fs, path);
  if (!lines) return std::nullopt;
  return Problems::File{lib::FsPath(path), std::move(*lines)};
}

// The stops of a scene (where the player has to do something) and the walks
// between them.
struct Stop {
  std::vector<int> next;
  bool ends = false;   // the scene leaves for another one
  bool stuck = false;  // nothing the player does moves it on, or the game faults
  bool canEnd = false, canStick = false;
};

// A walk from one stop to another that went back to an earlier line.
struct Back {
  int from, to;
  std::vector<BacklogEntry> at;  // the lines it went back from
};

class Graph {
 public:
  static constexpr int kFault = 0;

  // Every fault leads to the first stop.
  Graph() {
    stops_.emplace_back();
    stops_.back().stuck = true;
  }

  // The stop of `key`, and whether it is new.
  std::pair<int, bool> Add(const std::string& key) {
    auto [it, isNew] = ids_.try_emplace(key, static_cast<int>(stops_.size()));
    if (isNew) stops_.emplace_back();
    return {it->second, isNew};
  }
  Stop& operator[](int id) { return stops_[static_cast<std::size_t>(id)]; }
  // A walk from `from` (-1: the scene's start) to `to`.
  void Link(int from, int to, std::vector<BacklogEntry> wentBack = {}) {
    if (from < 0) return;
    stops_[static_cast<std::size_t>(from)].next.push_back(to);
    if (!wentBack.empty()) backs_.push_back({from, to, std::move(wentBack)});
  }
  bool Full() const { return stops_.size() >= kMaxStops; }

  // The walks that go round inside a part of the scene with no way out that
  // is not stuck either: the player goes round for ever. Each line they went
  // back from is reported.
  void ReportRounds(Problems& problems, const std::string& text) {
    // What reaches an end, or a stuck stop: one search back from each of
    // them over the reversed walks, in time linear in stops and walks (a
    // pass over every stop until nothing changes took a pass per stop of
    // the longest chain: quadratic in a long script).
    std::vector<std::vector<int>> back(stops_.size());
    for (std::size_t i = 0; i < stops_.size(); ++i)
      for (int j : stops_[i].next) back[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
    auto spread = [&](bool Stop::*from, bool Stop::*mark) {
      std::vector<int> todo;
      for (std::size_t i = 0; i < stops_.size(); ++i)
        if (stops_[i].*from && !(stops_[i].*mark)) {
          stops_[i].*mark = true;
          todo.push_back(static_cast<int>(i));
        }
      while (!todo.empty()) {
        const int v = todo.back();
        todo.pop_back();
        for (int u : back[static_cast<std::size_t>(v)])
          if (!(at(u).*mark)) {
            at(u).*mark = true;
            todo.push_back(u);
          }
      }
    };
    spread(&Stop::ends, &Stop::canEnd);
    spread(&Stop::stuck, &Stop::canStick);
    const auto component = components();
    for (const auto& b : backs_)
      if (!at(b.from).canEnd && !at(b.from).canStick && component[static_cast<std::size_t>(b.from)] ==
                                                            component[static_cast<std::size_t>(b.to)])
        for (const auto& line : b.at) problems.Add(line, text);
  }

 private:
  Stop& at(int id) { return stops_[static_cast<std::size_t>(id)]; }

  // The strongly connected component of each stop (two passes of an
  // iterative depth-first search): a walk goes round when it stays in one.
  std::vector<int> components() const {
    const std::size_t n = stops_.size();
    std::vector<std::vector<int>> back(n);
    for (std::size_t i = 0; i < n; ++i)
      for (int j : stops_[i].next) back[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
    std::vector<int> order;
    std::vector<bool> seen(n);
    for (std::size_t root = 0; root < n; ++root) {
      if (seen[root]) continue;
      std::vector<std::pair<int, std::size_t>> stack{{static_cast<int>(root), 0}};
      seen[root] = true;
      while (!stack.empty()) {
        auto& [v, k] = stack.back();
        const auto& next = stops_[static_cast<std::size_t>(v)].next;
        if (k < next.size()) {
          const int w = next[k++];
          if (!seen[static_cast<std::size_t>(w)]) {
            seen[static_cast<std::size_t>(w)] = true;
            stack.push_back({w, 0});
          }
        } else {
          order.push_back(v);
          stack.pop_back();
        }
      }
    }
    std::vector<int> component(n, -1);
    int count = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      if (component[static_cast<std::size_t>(*it)] >= 0) continue;
      std::vector<int> stack{*it};
      component[static_cast<std::size_t>(*it)] = count;
      while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        for (int w : back[static_cast<std::size_t>(v)])
          if (component[static_cast<std::size_t>(w)] < 0) {
            component[static_cast<std::size_t>(w)] = count;
            stack.push_back(w);
          }
      }
      ++count;
    }
    return component;
  }

  std::vector<Stop> stops_;
  std::vector<Back> backs_;
  std::map<std::string, int> ids_;
};

template <class T, class Scripter>
std::optional<BacklogEntry> lastOf(const Scripter& s, const std::vector<BacklogEntry>& walk) {
  for (auto it = walk.rbegin(); it != walk.rend(); ++it)
    if (const auto* line = s.At(it->page, it->index); line && std::holds_alternative<T>(*line)) return *it;
  return std::nullopt;
}

// The lines a walk went back from (a jump, or an if, else or end line sent
// it to an earlier line).
std::vector<BacklogEntry> backs(const std::vector<BacklogEntry>& walk) {
  std::vector<BacklogEntry> out;
  for (std::size_t k = 0; k + 1 < walk.size(); ++k)
    if (walk[k + 1].page == walk[k].page && walk[k + 1].index <= walk[k].index) out.push_back(walk[k]);
  return out;
}

// The walk stopped at a continuous line it reached.
template <class Scripter>
bool stoppedAtLine(const Scripter& s, const std::vector<BacklogEntry>& walk) {
  if (walk.empty()) return false;
  const auto* line = s.At(walk.back().page, walk.back().index);
  return line && Scripter::IsContinuous(*line);
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + ",";
  return out;
}

// What decides where a day goes from here, and what its screen shows.
std::string dayKey(const game::state::Day& d) {
  const auto& s = d.Scripter;
  std::string k = fmt::format("{} {} {} {}|{}|{}|", s.Position(), s.LastContinuousID(), static_cast<int>(s.SelectState), s.CurrentSkitID,
                              join(s.TalkedSurvivors), join(d.Cast.HiddenCharacters));
  for (const auto& c : d.Stage.Show.Characters) k += c.Character + ",";
  k += fmt::format("|{}|{}|", d.Stage.CutIn, d.Stage.IsOpen);
  for (const auto& v : d.Cast.Survivors) k += fmt::format("{}:{}:{},", v.ID, v.IsPresent, v.Appeal);
  for (const auto& i : d.Cast.Inventory) k += i.IsPresent ? '1' : '0';
  return k + fmt::format("|{}:{}", d.Gift.EffectInQueue.Target, d.Gift.EffectInQueue.Appeal);
}

std::string names(const std::vector<game::script::ShowCharacter>& shown) {
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i)
    out += (i == 0 ? "" : i + 1 == shown.size() ? " and " : ", ") + shown[i].Character;
  return out;
}

// What the room shows where a day's walk stopped, against what is said: a
// survivor who speaks while others stand in front of the room stands there
// too, and time that passes (a "fade" interrupt) takes the characters
// of the scene before it away. The open view and a cut-in show no characters.
std::optional<std::string> stagingProblem(const game::state::Day& d) {
  const auto& shown = d.Stage.Show.Characters;
  if (d.Stage.IsOpen || !d.Stage.CutIn.empty() || shown.empty()) return std::nullopt;
  if (const auto* in = d.Scripter.CurrentInterrupt(); in && in->Name == "fade")
    return fmt::format("time passes (interrupt fade) while {} still stand{} in front of the room: clear the stage with "
                       "\"show\" before it",
                       names(shown), shown.size() == 1 ? "s" : "");
  const auto* say = d.Scripter.CurrentSay();
  if (!say || say->SpeakerID == d.Cast.PlayerCharacter) return std::nullopt;
  const auto face = game::resource::AllFaces.find(say->SpeakerID);
  if (face == game::resource::AllFaces.end() || face->second.Position.Width() <= 0) return std::nullopt;
  for (const auto& c : shown)
    if (c.Character == say->SpeakerID) return std::nullopt;
  return fmt::format("{} speaks while only {} {} in front of the room: show the speaker with them", say->SpeakerID,
                     names(shown), shown.size() == 1 ? "stands" : "stand");
}

// The settings' language for the length of a check (the day state reads it).
class LangScope {
 public:
  explicit LangScope(const std::string& lang) : before_(game::settings::Current.Lang) {
    game::settings::Current.Lang = lang;
  }
  ~LangScope() { game::settings::Current.Lang = before_; }

 private:
  std::string before_;
};

}  // namespace

std::vector<util::Error> Day(const std::string& lang, int id) {
  using State = game::state::Day;
  using Scripter = scripter::Day;
  LangScope scope(lang);
  auto [data, st] = game::savedata::New();
  if (!st) return {};
  data.Progress = {"day", std::to_string(id)};
  State start;
  if (!start.Load(data)) return {};
  const auto& loader = *start.Scripter.Loader;
  auto main = file(loader.FS(), loader.Path(id, lang));
  if (!main) return {};
  Problems problems(Problems::Style::Day, std::move(*main));
  const int last = start.Scripter.Scripts() ? static_cast<int>(start.Scripter.Scripts()->size()) - 1 : -1;

  struct Pending {
    int stop;
    State day;
    std::vector<BacklogEntry> walk;  // the walk that led here
  };
  std::deque<Pending> pending;
  Graph graph;

  // One walk from stop `from` (-1: the day's start); a fault that happens
  // before the walk has run a line is put on line `at`.
  auto walk = [&](int from, State d, BacklogEntry at, auto&& act) {
    d.Scripter.Backlog.Entries.clear();
    try {
      act(d);
    } catch (const util::Fault& f) {
      const auto& e = d.Scripter.Backlog.Entries;
      problems.Add(e.empty() ? at : e.back(), fmt::format("the game faults here: {}", f.what()));
      graph.Link(from, Graph::kFault);
      return;
    }
    std::vector<BacklogEntry> w = std::move(d.Scripter.Backlog.Entries);
    d.Scripter.Backlog.Entries.clear();
    const Scripter& s = d.Scripter;
    for (std::size_t k = 0; k < w.size(); ++k)
      if (std::holds_alternative<script::Judge>(*s.At(w[k].page, w[k].index)) && k + 1 < w.size() &&
          w[k + 1].index == w[k].index + 1)
        problems.Add(w[k], fmt::format("judge in skit {} finds neither a label for the survivor who qualifies nor "
                                       "a \"nop\" label: the walk runs on into the next line",
                                       s.CurrentSkitID));
    if (stoppedAtLine(s, w))
      if (auto problem = stagingProblem(d)) problems.Add(w.back(), std::move(*problem));
    auto [to, isNew] = graph.Add(dayKey(d));
    graph.Link(from, to, backs(w));
    if (!isNew) return;
    if (lastOf<script::GoTo>(s, w)) {
      graph[to].ends = true;
    } else if (!stoppedAtLine(s, w)) {
      graph[to].stuck = true;
      problems.Add({Page::Main, last}, "the day runs past its last line without a goto: it never ends");
    } else if (!graph.Full()) {
      pending.push_back({to, std::move(d), std::move(w)});
    }
  };

  walk(-1, start, {Page::Main, 0}, [](State& d) { d.Scripter.Exec(d); });
  while (!pending.empty()) {
    Pending p = std::move(pending.front());
    pending.pop_front();
    if (p.walk.empty()) continue;
    const Scripter& s = p.day.Scripter;
    const BacklogEntry here = p.walk.back();
    if (s.SelectState == game::scripter::Pending::Select) {
      std::vector<std::string> faces;
      for (const auto& face : p.day.ReachableSurvivors())
        if (s.IsTalkable(face)) faces.push_back(face);
      if (faces.empty()) {
        graph[p.stop].stuck = true;
        problems.Add(lastOf<script::Select>(s, p.walk).value_or(here),
                     fmt::format("select in skit {} has nobody to choose (present, shown in the room, not chosen "
                                 "yet, with a label of the skit): the day waits for ever",
                                 s.CurrentSkitID));
      }
      for (const auto& face : faces) walk(p.stop, p.day, here, [&](State& d) { d.Choose(face); });
    } else if (s.SelectState == game::scripter::Pending::Pick) {
      const auto faces = p.day.ReachableSurvivors();
      const auto items = p.day.PickableItems();
      const BacklogEntry pick = lastOf<script::Pick>(s, p.walk).value_or(here);
      if (faces.empty() || items.empty()) {
        graph[p.stop].stuck = true;
        problems.Add(pick, fmt::format("pick in skit {} has {}: the day waits for ever", s.CurrentSkitID,
                                       items.empty() ? "no item in the inventory to give" : "nobody to give to"));
      }
      for (const auto& face : faces)
        for (const auto& item : items) walk(p.stop, p.day, pick, [&](State& d) { d.Give(face, item); });
    } else {
      walk(p.stop, p.day, here, [](State& d) { d.Scripter.Next(d); });
    }
  }
  if (!graph.Full())
    graph.ReportRounds(problems,
                       "the walk goes back from here and no path on from here reaches a goto: the day goes round for ever");
  return problems.Errors();
}

std::vector<util::Error> Night(const std::string& lang, int id) {
  using Scripter = scripter::Night;
  Scripter start;
  start.ID = id;
  start.Lang = lang;
  auto loader = std::make_shared<script::NightCsvLoader>();
  start.Loader = loader;
  if (!start.Load()) return {};
  auto main = file(loader->FS(), loader->Path(id, lang));
  auto misc = file(loader->FS(), loader->MiscPath(lang));
  if (!main || !misc) return {};
  Problems problems(Problems::Style::Night, std::move(*main), std::move(*misc));
  // The scripter's own effects are all a walk needs; the state's (goto,
  // play) are seen in the backlog.
  game::state::Night owner;

  struct Pending {
    int stop;
    Scripter night;
    std::vector<BacklogEntry> walk;
  };
  std::deque<Pending> pending;
  Graph graph;

  auto walk = [&](int from, Scripter n, BacklogEntry at, auto&& act) {
    n.Backlog.Entries.clear();
    try {
      // A scolded reply only plays its scene and replays the exchange: no
      // new way on.
      if (!act(n)) return;
    } catch (const util::Fault& f) {
      const auto& e = n.Backlog.Entries;
      problems.Add(e.empty() ? at : e.back(), fmt::format("the game faults here: {}", f.what()));
      graph.Link(from, Graph::kFault);
      return;
    }
    std::vector<BacklogEntry> w = std::move(n.Backlog.Entries);
    n.Backlog.Entries.clear();
    std::string key = fmt::format("{} {} {} {} {} {} {}|", n.Position(), n.OriginID(), n.LastContinuousID(),
                                  n.CurrentSkitID, n.AnswerCount, n.IsQuestion, n.PlayingMisc());
    for (const auto& c : n.Candidates) key += fmt::format("{}:{},", c.ID, c.IsAllowed);
    auto [to, isNew] = graph.Add(key);
    graph.Link(from, to, backs(w));
    if (!isNew) return;
    // A night that runs past its last line leaves for its first goto.
    if (n.IsOver() || lastOf<script::GoTo>(n, w))
      graph[to].ends = true;
    else if (!graph.Full())
      pending.push_back({to, std::move(n), std::move(w)});
  };

  walk(-1, start, {Page::Main, 0}, [&](Scripter& n) {
    n.Exec(owner);
    return true;
  });
  while (!pending.empty()) {
    Pending p = std::move(pending.front());
    pending.pop_front();
    if (p.walk.empty()) continue;
    const Scripter& n = p.night;
    const BacklogEntry here = p.walk.back();
    std::vector<std::string> replies;
    if (!n.IsQuestion) replies.push_back("");  // silence after a remark is fine
    for (const auto& c : n.Candidates)
      if (c.IsAllowed) replies.push_back(c.ID);
    if (replies.empty()) {
      graph[p.stop].stuck = true;
      problems.Add(lastOf<script::Q>(n, p.walk).value_or(here),
                   "no reply to this question is acceptable and silence is scolded: the night cannot go on");
    }
    for (const auto& reply : replies)
      walk(p.stop, p.night, here, [&](Scripter& m) {
        game::savedata::Scolds scolds;
        m.Answer(owner, reply, true, scolds);
        return scolds.empty();
      });
  }
  if (!graph.Full())
    graph.ReportRounds(problems, "the walk goes back from here and no path on from here reaches the night's end: "
                                 "the night goes round for ever");
  return problems.Errors();
}

std::vector<util::Error> PickNames(const std::string& lang, int id, const std::vector<script::DayScript>& s) {
  const script::DayCsvLoader loader;
  auto main = file(loader.FS(), loader.Path(id, lang));
  if (!main) return {};
  Problems problems(Problems::Style::Day, std::move(*main));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto* p = std::get_if<script::Pick>(&s[i]);
    if (!p) continue;
    const BacklogEntry at{Page::Main, static_cast<int>(i)};
    for (const auto& o : p->Options) {
      if (!game::resource::AllFaces.contains(o.Recipient))
        problems.Add(at, fmt::format("pick names the survivor {}, who is not in the faces catalogue", o.Recipient));
      if (!game::resource::AllItems.contains(o.Item))
        problems.Add(at, fmt::format("pick names the item {}, which is not in the items catalogue", o.Item));
    }
  }
  return problems.Errors();
}

}  // namespace pathlint
