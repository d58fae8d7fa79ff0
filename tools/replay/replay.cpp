// yorie-replay: the real game, headless, driven by an input script.
#include <unistd.h>

#include <cstdlib>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/layout/screen/screen.h"
#include "game/scene/game.h"
#include "game/scene/night.h"
#include "game/settings/settings.h"
#include "game/startup.h"
#include "base/log.h"
#include "game/util/random.h"
#include "game/util/version.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/virtual_pad.h"
#include "monkey.h"

namespace {

constexpr const char* kUsage =
    "usage: yorie-replay [--workdir DIR] [--input FILE] [--ticks N] [--until-scene NAME[:ID]]\n"
    "                    [--start NAME[:ID]] [--monitor WIDTH] [--seed N] [--events]\n"
    "                    [--shot TICK:FILE.png]... [--draw all|shots] [--monkey SEED]\n"
    "                    [--seconds N] [--digest N]\n";

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "yorie-replay: " << why << "\n" << kUsage;
  std::exit(2);
}

// Bounds of the numbers the runner takes. A tick past a billion is over a
// year of play; cursor positions and wheel steps far outside any screen
// would only overflow the game's pixel arithmetic.
constexpr long long kMaxTick = 1'000'000'000;
constexpr long long kMaxCoordinate = 100'000;
constexpr double kMaxWheel = 10'000;
constexpr long long kMaxMonitor = 100'000;

bool parseInt(std::string_view s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A whole number within [lo, hi].
bool parseIntIn(std::string_view s, long long lo, long long hi, long long& out) {
  return parseInt(s, out) && out >= lo && out <= hi;
}

// A finite decimal number within [-limit, limit] ("nan", "inf", "1x" are not).
bool parseReal(std::string_view s, double limit, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && std::abs(out) <= limit;
}

struct Action {
  std::string verb;
  std::vector<std::string> args;
};

// A stretch of input. The first starts at tick 1; each later one begins with
// "TICK wait EVENT": from TICK of the stretch before on, it waits for an event
// whose text is EVENT or starts with EVENT and a space, and its own ticks count
// from the update on which that event came (1 = the next update).
struct Stretch {
  long long armAt = 0;
  std::string event;
  std::multimap<long long, Action> actions;
};

bool isAwaited(const std::string& event, const std::string& awaited) {
  return event == awaited || event.starts_with(awaited + " ");
}

// What a recorded play says at tick 0, before the first update.
struct Head {
  std::optional<long long> seed, monitor;
  std::optional<std::string> version, debug, settings;
};

// Reads "TICK VERB ARGS" lines. Derived actions (the release of a click, the
// key-up of a tap) land on the next tick. Lines at tick 0 fill `head`.
std::vector<Stretch> readInput(const std::string& path, Head& head) {
  // A folder, a pipe or an endless device is refused at once, as is a file
  // too large to be an input script.
  auto text = platform::ReadWholeFile(path, platform::kInputFileLimit);
  if (!text) usage("cannot read input file: " + text.error().Text());
  std::istringstream in(*text);
  std::vector<Stretch> stretches(1);
  std::multimap<long long, Action> out;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ss(line);
    std::string tickText, verb;
    if (!(ss >> tickText)) continue;
    auto bad = [&](const std::string& why) { usage(fmt::format("{}:{}: {}", path, lineNo, why)); };
    long long tick = 0;
    if (tickText == "0") {
      if (!(ss >> verb)) bad("missing verb");
      std::string rest;
      std::getline(ss >> std::ws, rest);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
      long long n = 0;
      if (verb == "seed") {
        if (!parseInt(rest, n)) bad("seed takes a whole number");
        head.seed = n;
      } else if (verb == "monitor") {
        if (!parseIntIn(rest, 1, kMaxMonitor, n)) bad(fmt::format("monitor takes a width (1 to {})", kMaxMonitor));
        head.monitor = n;
      } else if (verb == "version" || verb == "debug" || verb == "settings") {
        if (rest.empty()) bad(verb + " takes a value");
        (verb == "version" ? head.version : verb == "debug" ? head.debug : head.settings) = rest;
      } else {
        bad("only seed, monitor, version, debug and settings go at tick 0");
      }
      continue;
    }
    if (!parseIntIn(tickText, 1, kMaxTick, tick)) bad(fmt::format("bad tick {} (1 to {})", tickText, kMaxTick));
    if (!(ss >> verb)) bad("missing verb");
    std::vector<std::string> args;
    for (std::string a; ss >> a;) args.push_back(a);
    auto needInts = [&](std::size_t n) {
      if (args.size() != n) bad(verb + " takes " + std::to_string(n) + " numbers");
      for (auto& a : args) {
        long long v;
        if (!parseIntIn(a, -kMaxCoordinate, kMaxCoordinate, v))
          bad(fmt::format("bad number {} (-{} to {})", a, kMaxCoordinate, kMaxCoordinate));
      }
    };
    if (verb == "move" || verb == "click") {
      needInts(2);
    } else if (verb == "press" || verb == "release") {
      if (args.size() != 1 || (args[0] != "left" && args[0] != "right")) bad(verb + " takes left or right");
    } else if (verb == "keydown" || verb == "keyup" || verb == "tap") {
      if (args.size() != 1 || !platform::KeyNamed(args[0])) bad("unknown key");
    } else if (verb == "wheel") {
      if (args.size() != 1) bad("wheel takes one number");
      double dy = 0;
      if (!parseReal(args[0], kMaxWheel, dy)) bad(fmt::format("bad number {} (-{} to {})", args[0], kMaxWheel, kMaxWheel));
    } else if (verb == "wait") {
      if (args.empty()) bad("wait takes the text of an event");
      std::string event = args[0];
      for (std::size_t i = 1; i < args.size(); ++i) event += " " + args[i];
      stretches.back().actions = std::move(out);
      out.clear();
      stretches.push_back({tick, std::move(event), {}});
      continue;
    } else if (verb == "reply") {
      if (args.size() != 1) bad("reply takes a reply ID");
    } else if (verb == "pad") {
      const std::string what = args.empty() ? "" : args[0];
      if (what == "press" || what == "release" || what == "tap") {
        if (args.size() != 2) bad("pad " + what + " takes a button");
        if (!platform::PadButtonNamed(args[1])) bad("unknown pad button " + args[1]);
      } else if (what == "axis") {
        long long v = 0;
        if (args.size() != 3) bad("pad axis takes an axis and a value");
        if (!platform::PadAxisNamed(args[1])) bad("unknown pad axis " + args[1]);
        if (!parseIntIn(args[2], -32768, 32767, v)) bad(fmt::format("bad pad axis value {} (-32768 to 32767)", args[2]));
      } else if (what == "connect" || what == "disconnect") {
        if (args.size() != 1) bad("pad " + what + " takes nothing more");
      } else {
        bad("pad takes press, release, tap, axis, connect or disconnect");
      }
    } else if (verb == "hold") {
      if (args.size() != 1 || args[0].find('/') != std::string::npos || args[0].starts_with("."))
        bad("hold takes a file name");
    } else {
      bad("unknown verb " + verb);
    }
    if (verb == "click") {
      out.insert({tick, {"move", args}});
      out.insert({tick, {"press", {"left"}}});
      out.insert({tick + 1, {"release", {"left"}}});
    } else if (verb == "tap") {
      out.insert({tick, {"keydown", args}});
      out.insert({tick + 1, {"keyup", args}});
    } else if (verb == "pad" && args[0] == "tap") {
      out.insert({tick, {"pad", {"press", args[1]}}});
      out.insert({tick + 1, {"pad", {"release", args[1]}}});
    } else {
      out.insert({tick, {verb, args}});
    }
  }
  stretches.back().actions = std::move(out);
  return stretches;
}

void apply(platform::RawInput& raw, const Action& a) {
  if (a.verb == "move") {
    raw.cursorX = std::stoi(a.args[0]);
    raw.cursorY = std::stoi(a.args[1]);
  } else if (a.verb == "press" || a.verb == "release") {
    bool down = a.verb == "press";
    (a.args[0] == "left" ? raw.leftDown : raw.rightDown) = down;
  } else if (a.verb == "keydown" || a.verb == "keyup") {
    raw.keyDown[static_cast<int>(*platform::KeyNamed(a.args[0]))] = a.verb == "keydown";
  } else if (a.verb == "wheel") {
    double dy = 0;
    (void)parseReal(a.args[0], kMaxWheel, dy);  // checked when read
    raw.wheelY += dy;
  }
}

// "TICK hold NAME": the run stops before the update, says so with the file
// NAME.waiting in its folder, and goes on once the file NAME is there (both
// are then removed). A test changes files under a running game so, at a
// known update.
void hold(const std::string& name) {
  constexpr auto kLimit = std::chrono::minutes(2);
  const std::string waiting = name + ".waiting";
  std::fflush(stdout);  // what the run printed so far is there to read
  if (auto st = platform::WriteFileAtomic(waiting, ""); !st) util::log::Fatal(st.error().Text());
  const auto began = std::chrono::steady_clock::now();
  std::error_code ec;
  while (!std::filesystem::exists(name, ec)) {
    if (std::chrono::steady_clock::now() - began > kLimit) util::log::Fatal("hold: no file " + name + " within 2 minutes");
    ::usleep(10'000);
  }
  std::filesystem::remove(name, ec);
  std::filesystem::remove(waiting, ec);
}

std::pair<std::string, std::optional<std::string>> splitScene(const std::string& s) {
  auto colon = s.find(':');
  if (colon == std::string::npos) return {s, std::nullopt};
  return {s.substr(0, colon), s.substr(colon + 1)};
}

// The command line.
struct Options {
  std::string workdir, inputPath, untilScene, start, drawMode = "shots";
  long long ticks = 100000, monitor = 1920, seed = 1;
  bool seedGiven = false, monitorGiven = false;
  std::optional<long long> monkeySeed, seconds;
  long long digestEvery = 0;
  bool events = false;
  std::map<long long, std::vector<std::string>> shots;  // absolute paths by tick
};

Options parseArgs(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) usage(a + " needs a value");
      return args[++i];
    };
    if (a == "--workdir") {
      o.workdir = value();
    } else if (a == "--input") {
      o.inputPath = value();
    } else if (a == "--ticks") {
      if (!parseIntIn(value(), 0, kMaxTick, o.ticks)) usage(fmt::format("bad --ticks (0 to {})", kMaxTick));
    } else if (a == "--until-scene") {
      o.untilScene = value();
    } else if (a == "--start") {
      o.start = value();
    } else if (a == "--monitor") {
      if (!parseIntIn(value(), 1, kMaxMonitor, o.monitor)) usage(fmt::format("bad --monitor (1 to {})", kMaxMonitor));
      o.monitorGiven = true;
    } else if (a == "--seed") {
      if (!parseInt(value(), o.seed)) usage("bad --seed");
      o.seedGiven = true;
    } else if (a == "--monkey") {
      long long m = 0;
      if (!parseInt(value(), m)) usage("bad --monkey");
      o.monkeySeed = m;
    } else if (a == "--seconds") {
      long long n = 0;
      if (!parseIntIn(value(), 1, kMaxTick, n)) usage(fmt::format("bad --seconds (1 to {})", kMaxTick));
      o.seconds = n;
    } else if (a == "--digest") {
      if (!parseIntIn(value(), 1, kMaxTick, o.digestEvery)) usage(fmt::format("bad --digest (1 to {})", kMaxTick));
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--shot") {
      const std::string& v = value();
      auto colon = v.find(':');
      long long t = 0;
      if (colon == std::string::npos || !parseIntIn(v.substr(0, colon), 1, kMaxTick, t) || colon + 1 == v.size())
        usage("bad --shot " + v);
      o.shots[t].push_back(v.substr(colon + 1));
    } else if (a == "--draw") {
      o.drawMode = value();
      if (o.drawMode != "all" && o.drawMode != "shots") usage("bad --draw " + o.drawMode);
    } else {
      usage("unknown argument " + a);
    }
  }
  // Shot paths are taken relative to where the runner was started.
  std::filesystem::path origin = std::filesystem::current_path();
  for (auto& [t, files] : o.shots)
    for (auto& f : files) f = std::filesystem::absolute(origin / f).string();
  return o;
}

// Enters the working folder and takes what a recorded play's head says,
// where the command line did not say otherwise.
void applyHead(Options& o, const Head& head) {
  if (!o.workdir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.workdir, ec);
    if (::chdir(o.workdir.c_str()) != 0) usage("cannot enter workdir " + o.workdir);
  }
  if (head.seed && !o.seedGiven) o.seed = *head.seed;
  if (head.monitor && !o.monitorGiven) o.monitor = *head.monitor;
  if (head.debug) ::setenv("DEBUG", head.debug->c_str(), 1);
  if (head.settings) {
    if (auto st = platform::WriteFileAtomic(game::settings::kFileName, *head.settings); !st)
      usage("cannot write the recorded settings: " + st.error().Text());
  }
  if (head.version && *head.version != util::ProgramVersion())
    std::cerr << "yorie-replay: the play was recorded by version " << *head.version << ", this is "
              << util::ProgramVersion() << "\n";
}

// Feeds the input to the game: each stretch is queued when the event it
// waits for comes, its actions due by tick.
class Feeder {
 public:
  Feeder(std::vector<Stretch> input, bool events) : input_(std::move(input)), events_(events) { queueStretch(0); }

  long long tick = 0;

  // An event of the game: printed with --events, and the next stretch's cue.
  void OnEvent(const std::string& e) {
    if (events_) std::printf("tick %lld %s\n", tick, e.c_str());
    if (stretch_ + 1 < input_.size() && tick >= armedAt_ && isAwaited(e, input_[stretch_ + 1].event)) {
      ++stretch_;
      queueStretch(tick);
    }
  }

  // Applies the actions due by this tick to the raw input.
  void ApplyDue(game::scene::Game& game, platform::RawInput& raw) {
    while (!due_.empty() && due_.begin()->first <= tick) {
      auto action = std::move(due_.begin()->second);
      due_.erase(due_.begin());
      if (action.verb == "hold") {
        hold(action.args[0]);
        continue;
      }
      if (action.verb == "pad") {
        applyPad(action);
        continue;
      }
      if (action.verb != "reply") {
        apply(raw, action);
        continue;
      }
      // A night reply is clicked where it is when it can be picked; until
      // then it is tried again each tick.
      auto* night = game.SceneManager ? dynamic_cast<game::scene::Night*>(game.SceneManager->Current()) : nullptr;
      auto at = night ? night->ReplyPoint(action.args[0]) : std::nullopt;
      if (!at) {
        due_.insert({tick + 1, std::move(action)});
        continue;
      }
      raw.cursorX = at->first;
      raw.cursorY = at->second;
      raw.leftDown = true;
      due_.insert({tick + 1, {"release", {"left"}}});
    }
  }

  // The pad's buttons and sticks as SDL last said them (once a pad line came).
  void PollPad(platform::RawInput& raw) {
    if (pad_) pad_->Poll(raw);
  }

  // What the input still waited for when the ticks ran out.
  void ReportUnfinished() const {
    if (stretch_ + 1 < input_.size())
      std::cerr << "yorie-replay: never saw the event '" << input_[stretch_ + 1].event << "'\n";
    for (const auto& [t, a] : due_)
      if (a.verb == "reply") std::cerr << "yorie-replay: the reply " << a.args[0] << " was never on screen\n";
  }

 private:
  void queueStretch(long long base) {
    for (const auto& [t, a] : input_[stretch_].actions) due_.insert({base + t, a});
    if (stretch_ + 1 < input_.size()) armedAt_ = base + input_[stretch_ + 1].armAt;
  }

  // A pad line works SDL's virtual joystick, started at the first one: the
  // game reads it through SDL's events as it would a real pad.
  void applyPad(const Action& a) {
    if (!pad_) {
      auto started = platform::headless::VirtualPad::Start();
      if (!started) util::log::Fatal(started.error().Text());
      pad_ = std::move(*started);
    }
    util::Status st;
    const std::string& what = a.args[0];
    if (what == "connect")
      st = pad_->Connect();
    else if (what == "disconnect")
      pad_->Disconnect();
    else if (what == "axis")
      st = pad_->Tilt(*platform::PadAxisNamed(a.args[1]), std::stoi(a.args[2]));
    else
      st = pad_->Press(*platform::PadButtonNamed(a.args[1]), what == "press");
    if (!st) util::log::Fatal(st.error().Text());
  }

  std::vector<Stretch> input_;
  std::unique_ptr<platform::headless::VirtualPad> pad_;
  bool events_;
  std::multimap<long long, Action> due_;
  std::size_t stretch_ = 0;
  long long armedAt_ = 0;
};

// --start: the game begins in that scene with new-game data.
void startAt(game::scene::Game& game, const std::string& start,
             const std::function<void(game::scene::SceneManager&)>& watch) {
  auto [name, id] = splitScene(start);
  try {
    game.SceneManager = std::make_unique<game::scene::SceneManager>();
    watch(*game.SceneManager);
    (void)game.SceneManager->InitSaveData();
    game.SceneManager->SaveData.Progress = {name, id.value_or("")};
    game.SceneManager->GoTo(name, id.value_or(""));
  } catch (const util::Fault& f) {
    game::scene::ReportFault(f.what(), f.Stack());
  }
}

std::pair<std::string, std::string> sceneOf(const game::scene::Game& game) {
  if (!game.SceneManager) return {};
  return {game.SceneManager->CurrentName(), game.SceneManager->CurrentID()};
}

// One update with the monkey at the controls: it may jump to a scene first,
// and a quit starts the game again.
util::Status monkeyUpdate(replay::Monkey& monkey, long long tick, platform::headless::Backend& backend,
                          game::scene::Game& game, platform::RawInput& raw) {
  auto [name, id] = sceneOf(game);
  monkey.Report(tick, name, id);
  if (auto to = monkey.Jump(name, id)) {
    util::log::Printf("monkey: jump to {} {}", to->first, to->second);
    game.SceneManager->SaveData.Progress = {to->first, to->second};
    game.SceneManager->GoTo(to->first, to->second);
  }
  auto size = game::layout::CurrentResolution();
  monkey.Step(raw, size.Width, size.Height);
  auto st = backend.Update(game, raw);
  if (st && game.QuitRequested()) {
    util::log::Print("monkey: starting again after the quit");
    game.SceneManager.reset();
  }
  return st;
}

// After an update: the digest line, the drawing and the screenshots due.
void afterUpdate(const Options& o, long long tick, platform::headless::Backend& backend, game::scene::Game& game) {
  // Printed as an event line, but never what a wait looks for.
  if (o.digestEvery > 0 && tick % o.digestEvery == 0 && game.SceneManager)
    std::printf("tick %lld digest %s\n", tick, game.SceneManager->Digest().c_str());
  auto shot = o.shots.find(tick);
  if (o.drawMode == "all" || shot != o.shots.end()) backend.Draw(game);
  if (shot != o.shots.end()) {
    for (const auto& file : shot->second)
      if (auto s = backend.CurrentScreen().SavePNG(file); !s) util::log::Fatal(s.error().Text());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parseArgs(std::vector<std::string>(argv + 1, argv + argc));
  std::vector<Stretch> input(1);
  Head head;
  if (!o.inputPath.empty()) input = readInput(std::filesystem::absolute(o.inputPath).string(), head);
  applyHead(o, head);

  util::SeedRandom(static_cast<std::uint64_t>(o.seed));
  if (auto st = game::StartUp(); !st) util::log::Fatal(st.error().Text());

  Feeder feeder(std::move(input), o.events);
  platform::SetEventListener([&](const std::string& e) { feeder.OnEvent(e); });
  platform::headless::Backend backend(static_cast<int>(o.monitor));
  game::scene::Game game;
  auto watch = [&](game::scene::SceneManager& sm) {
    sm.OnSceneChanged = [&](const std::string& name, const std::string& id) { feeder.OnEvent("scene " + name + " " + id); };
  };
  game.OnSceneManagerCreated = watch;
  if (!o.start.empty()) startAt(game, o.start, watch);
  auto [untilName, untilID] = splitScene(o.untilScene);

  platform::RawInput raw;
  std::optional<replay::Monkey> monkey;
  if (o.monkeySeed) monkey.emplace(static_cast<std::uint64_t>(*o.monkeySeed));
  // A soak plays for a stretch of wall time rather than a number of updates,
  // whose speed depends on the scenes the monkey happens to be in.
  const auto began = std::chrono::steady_clock::now();
  auto timeUp = [&] {
    return o.seconds && std::chrono::steady_clock::now() - began >= std::chrono::seconds(*o.seconds);
  };
  long long& tick = feeder.tick;
  for (tick = 1; tick <= o.ticks && !timeUp(); ++tick) {
    feeder.ApplyDue(game, raw);
    feeder.PollPad(raw);
    util::Status st = monkey ? monkeyUpdate(*monkey, tick, backend, game, raw) : backend.Update(game, raw);
    raw.wheelY = 0;
    if (!st) util::log::Fatal(st.error().Text());
    // The player quit: the run ends here, as the game does (status 0); the
    // monkey has started the game again instead.
    if (!monkey && game.QuitRequested()) break;
    afterUpdate(o, tick, backend, game);
    if (!untilName.empty() && game.SceneManager && game.SceneManager->CurrentName() == untilName &&
        (!untilID || game.SceneManager->CurrentID() == *untilID))
      break;
  }
  if (monkey) {
    auto [name, id] = sceneOf(game);
    monkey->Report(tick - 1, name, id, true);
  }
  std::fflush(stdout);
  if (tick > o.ticks) feeder.ReportUnfinished();
  platform::SetEventListener(nullptr);  // it refers to this function's locals
  util::log::Close();
  return 0;
}
