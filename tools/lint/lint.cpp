// yorie-lint: loads the content of an asset tree the way the game does and
// prints every failure.
//
//   yorie-lint [--assets DIR] [--lang CODE]...
//   yorie-lint --watch DIR [--lang CODE]...
//
// DIR is laid out like the "demo/" root (default: the embedded tree). For each
// language (default "ja", "en", "zh-cn", "zh-tw", in that order) it loads the
// catalogues, then every story script ("basic/*.csv"), day script
// ("day<N>.csv"), night script ("night<N>.csv") and the misc file of the
// language's script folder, and that the scene of every go-to exists and
// finds its files in that language (scripts, credits, end card). A day
// script that loads is also checked for the mistakes that would only show in
// play (daylogic.h, selects.h), each as "<file>:<line>: <problem>", and so are the night
// scripts (night.h) and the replies' labels, which must fit their blobs
// (replies.h); every day and night is then played along each path a player
// can take, for faults, endless loops and places it gets stuck (paths.h).
// Each language's ui.csv is read as the game reads it at
// start, "data/initial.json" as a new game reads it (its items, survivors and
// first scene checked against the language), and every story script must end
// in a goto. A tree that cannot be walked (a link loop, a folder that cannot
// be read) is reported like any other failure. Each failure is one line: "<lang>: <the whole wrapped
// error>" (line breaks inside it printed as "\n"). Exit status: 0 clean, 1
// something failed, 2 bad arguments.
//
// --watch DIR checks the tree DIR, prints its failures, and then checks it
// again on every change to a file in it (the kernel's file notification, no
// polling), printing only what changed: "new: <failure>" and
// "fixed: <failure>", then a summary line on standard error. It runs until
// it is stopped.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/errors.h"
#include "base/number.h"
#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/scene/reach.h"
#include "game/script/catalogs.h"
#include "game/script/script.h"
#include "game/util/uitext.h"
#include "base/errors.h"
#include "daylogic.h"
#include "lib/fs.h"
#include "platform/watcher.h"
#include "night.h"
#include "paths.h"
#include "replies.h"
#include "selects.h"

namespace resource = game::resource;
namespace script = game::script;

namespace {

constexpr const char* kUsage =
    "usage: yorie-lint [--assets DIR] [--lang CODE]...\n"
    "       yorie-lint --watch DIR [--lang CODE]...\n";
const std::vector<std::string> kLangs = {"ja", "en", "zh-cn", "zh-tw"};

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "yorie-lint: " << why << "\n" << kUsage;
  std::exit(2);
}

struct Report {
  int checked = 0;
  int failures = 0;
  bool quiet = false;               // watch mode prints the changes only
  std::vector<std::string> lines;  // every failure, as printed
  void Fail(const std::string& lang, const util::Error& e) {
    std::string text = e.Text();
    std::string line;
    for (char c : text) {
      if (c == '\n')
        line += "\\n";
      else if (c != '\r')
        line.push_back(c);
    }
    if (!quiet) std::cout << lang << ": " << line << "\n";
    lines.push_back(lang + ": " + line);
    ++failures;
  }
};

// ---- Catalogues -------------------------------------------------------------
// The game's own catalogue loading; its tables are then the ones scripts are
// checked against. Each language starts from empty tables so that a failed
// catalogue never lets another language's ids through.
void loadCatalogues(const std::string& lang, Report& report) {
  resource::Reset();
  if (auto st = resource::Load(lang); !st) report.Fail(lang, st.error());
}
// ---- End of catalogues ------------------------------------------------------

// The go-to targets (scene name, id) of the scripts that loaded.
using Targets = std::set<std::pair<std::string, std::string>>;
template <typename Script>
void collectGoTos(const Script& s, Targets& out) {
  for (const auto& cmd : *s)
    if (const auto* g = std::get_if<script::GoTo>(&cmd)) out.insert({g->SceneName, g->ID});
}

// "day12.csv" with prefix "day" -> 12; names that the game would never ask
// for (such as "day01.csv") give -1.
int scriptNumber(const std::string& name, std::string_view prefix) {
  std::string_view rest(name);
  if (!rest.starts_with(prefix) || !rest.ends_with(".csv")) return -1;
  rest = rest.substr(prefix.size(), rest.size() - prefix.size() - 4);
  auto n = util::ParseInt(rest);
  if (!n || *n < 0 || fmt::format("{}{}.csv", prefix, *n) != name) return -1;
  return *n;
}

// A day script that loaded: the mistakes that would fault or go astray in play.
void checkDayLogic(const std::string& lang, const std::string& path, const std::vector<script::DayScript>& s,
                   const lint::DayWorld& world, Report& report) {
  auto lines = lint::CommandLines(path);
  if (!lines) {
    report.Fail(lang, lines.error());
    return;
  }
  for (const auto& p : lint::CheckDayLogic(s, *lines, world))
    report.Fail(lang, util::Error(fmt::format("{}:{}: {}", lib::FsPath(path), p.Line, p.Text)));
  for (const auto& p : lint::CheckSelectsCanBeAnswered(s, *lines, world))
    report.Fail(lang, util::Error(fmt::format("{}:{}: {}", lib::FsPath(path), p.Line, p.Text)));
}

// A day script that loaded, played along every path (paths.h).
void checkDayPaths(const std::string& lang, int n, const std::vector<script::DayScript>& s, Report& report) {
  for (const auto& e : pathlint::PickNames(lang, n, s)) report.Fail(lang, e);
  for (const auto& e : pathlint::Day(lang, n)) report.Fail(lang, e);
}

// The UI texts, read as the game reads them at start.
void checkUIText(const std::string& lang, Report& report) {
  ++report.checked;
  util::ResetUIText();
  if (auto st = util::LoadUIText(lang); !st) report.Fail(lang, util::Wrap(st.error(), "failed to load UI text"));
  util::ResetUIText();
}

// The new-game data, read as a new game reads it, against this language's
// catalogues: its items and survivors exist and it starts where a scene is.
void checkInitialData(const std::string& lang, Report& report) {
  ++report.checked;
  auto [data, st] = game::savedata::New();
  if (!st) {
    report.Fail(lang, st.error());
    return;
  }
  auto fail = [&](const std::string& what) {
    report.Fail(lang, util::Error(fmt::format("{}: {}", lib::FsPath("data/initial.json"), what)));
  };
  if (!data.Inventory || data.Inventory->empty()) fail("no Inventory (a new game would read it as missing)");
  for (const auto& item : data.Inventory.value_or(std::vector<game::savedata::Item>{}))
    if (!resource::AllItems.contains(item.ID)) fail(fmt::format("Inventory: no such item: {}", item.ID));
  for (const auto& s : data.Survivors.value_or(std::vector<game::savedata::Survivor>{}))
    if (!resource::AllFaces.contains(s.ID)) fail(fmt::format("Survivors: no such face: {}", s.ID));
  if (!data.PlayerCharacter.empty() && !resource::AllFaces.contains(data.PlayerCharacter))
    fail(fmt::format("PlayerCharacter: no such face: {}", data.PlayerCharacter));
  if (auto r = game::scene::CheckReachable(data.Progress.SceneName, data.Progress.SceneID, lang); !r)
    report.Fail(lang, util::Wrap(r.error(), "{}: Progress", lib::FsPath("data/initial.json")));
}

void lintLanguage(const std::string& lang, Report& report) {
  loadCatalogues(lang, report);
  for (const auto& e : replylint::CheckLabels(lang)) report.Fail(lang, e);
  checkUIText(lang, report);
  checkInitialData(lang, report);
  Targets targets;

  const std::string folder = lib::ScriptPath("", lang);
  auto entries = lib::ReadDir(folder);
  if (!entries) {
    report.Fail(lang, entries.error());
    script::SetCatalogs(nullptr);
    return;
  }

  // Story scripts.
  if (auto story = lib::ReadDir(folder + "basic")) {
    for (const auto& e : *story) {
      if (e.isDir || !e.name.ends_with(".csv")) continue;
      std::string id = e.name.substr(0, e.name.size() - 4);
      ++report.checked;
      if (auto r = script::LoadBasicCSV(script::BasicCsvLoader(), id, lang); !r) {
        report.Fail(lang, r.error());
      } else {
        collectGoTos(*r, targets);
        // Past its last command a story scene has nowhere to go.
        if ((*r)->empty() || !std::holds_alternative<script::GoTo>((*r)->back()))
          report.Fail(lang, util::Error(fmt::format("{}: the script does not end in a goto",
                                                    lib::FsPath(script::BasicCsvLoader().Path(id, lang)))));
      }
    }
  }

  std::vector<int> days, nights;
  bool hasMisc = false;
  for (const auto& e : *entries) {
    if (e.isDir) continue;
    if (e.name == "nightmisc.csv") {
      hasMisc = true;
    } else if (e.name.starts_with("day") && e.name.ends_with(".csv")) {
      int n = scriptNumber(e.name, "day");
      if (n < 0)
        report.Fail(lang, util::Error(fmt::format("{}{}: not a day script name (day<N>.csv)", lib::FsPath(folder), e.name)));
      else
        days.push_back(n);
    } else if (e.name.starts_with("night") && e.name.ends_with(".csv")) {
      int n = scriptNumber(e.name, "night");
      if (n < 0)
        report.Fail(lang,
                    util::Error(fmt::format("{}{}: not a night script name (night<N>.csv)", lib::FsPath(folder), e.name)));
      else
        nights.push_back(n);
    }
  }
  std::sort(days.begin(), days.end());
  std::sort(nights.begin(), nights.end());
  const lint::DayWorld world = lint::CurrentDayWorld();
  for (int n : days) {
    ++report.checked;
    auto r = script::LoadDayCSV(script::DayCsvLoader(), n, lang);
    if (!r) {
      report.Fail(lang, r.error());
      continue;
    }
    collectGoTos(*r, targets);
    checkDayLogic(lang, script::DayCsvLoader().Path(n, lang), **r, world, report);
    checkDayPaths(lang, n, **r, report);
  }
  // Night scripts and the misc file every night scene loads too (night.h).
  auto night = nightlint::Lint(lang, nights, hasMisc);
  report.checked += night.checked;
  for (const auto& e : night.failures) report.Fail(lang, e);
  for (const auto& s : night.loaded) collectGoTos(s, targets);
  for (int n : nights)
    for (const auto& e : pathlint::Night(lang, n)) report.Fail(lang, e);
  for (const auto& [name, id] : targets)
    if (auto st = game::scene::CheckReachable(name, id, lang); !st) report.Fail(lang, st.error());
  script::SetCatalogs(nullptr);
}

// Every language, once: whatever goes wrong is one more failure, never an abort.
Report lintAll(const std::vector<std::string>& langs, bool quiet) {
  Report report;
  report.quiet = quiet;
  for (const auto& lang : langs) {
    // A tree on disk can hold anything (a link loop, a folder that cannot be
    // read); whatever goes wrong is one more failure, never an abort.
    try {
      lintLanguage(lang, report);
    } catch (const std::exception& e) {
      report.Fail(lang, util::Error(fmt::format("failed to check the asset tree: {}", e.what())));
      script::SetCatalogs(nullptr);
    }
  }
  return report;
}

// --watch: the tree checked again after every change, the difference printed.
[[noreturn]] void watchTree(const std::string& dir, const std::vector<std::string>& langs) {
  auto watcher = platform::NewFileWatcher(dir);
  if (!watcher) {
    std::cerr << "yorie-lint: " << watcher.error().Text() << "\n";
    std::exit(2);
  }
  std::multiset<std::string> before;
  for (;;) {
    Report report = lintAll(langs, true);
    std::multiset<std::string> now(report.lines.begin(), report.lines.end());
    // Fixed first, then new, each in the order the check met them.
    std::multiset<std::string> gone = before;
    for (const auto& l : now)
      if (auto it = gone.find(l); it != gone.end()) gone.erase(it);
    std::multiset<std::string> fresh = now;
    for (const auto& l : before)
      if (auto it = fresh.find(l); it != fresh.end()) fresh.erase(it);
    for (const auto& l : gone) std::cout << "fixed: " << l << "\n";
    for (const auto& l : report.lines)
      if (auto it = fresh.find(l); it != fresh.end()) {
        std::cout << "new: " << l << "\n";
        fresh.erase(it);
      }
    std::cout << std::flush;
    std::cerr << fmt::format("yorie-lint: {} failure(s); watching {}\n", report.failures, dir) << std::flush;
    before = std::move(now);
    std::vector<std::string> changed;
    while (changed.empty()) {
      (*watcher)->Wait(-1);
      // An editor's save comes as several events: let them settle.
      ::usleep(50'000);
      changed = (*watcher)->Changed();
    }
    for (const auto& rel : changed) lib::Forget(rel);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  bool watch = false;
  std::vector<std::string> langs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--assets") {
      assets = value();
    } else if (a == "--watch") {
      assets = value();
      watch = true;
    } else if (a == "--lang") {
      std::string l = value();
      if (std::find(kLangs.begin(), kLangs.end(), l) == kLangs.end())
        usage("unknown language: " + l + " (ja, en, zh-cn or zh-tw)");
      langs.push_back(l);
    } else if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      usage("unknown argument: " + a);
    }
  }
  if (langs.empty()) langs = kLangs;
  if (!assets.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) usage("not a folder: " + assets);
    lib::MountDirectory(assets, true);
  }
  if (watch) watchTree(assets, langs);

  Report report = lintAll(langs, false);
  std::cerr << fmt::format("yorie-lint: {} language(s), {} script(s), {} failure(s)\n", langs.size(), report.checked,
                           report.failures);
  return report.failures ? 1 : 0;
}
