// yorie-replay: the real game, headless, driven by an input script.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/layout/screen/screen.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "game/startup.h"
#include "base/log.h"
#include "game/util/random.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "monkey.h"

namespace {

constexpr const char* kUsage =
    "usage: yorie-replay [--workdir DIR] [--input FILE] [--ticks N] [--until-scene NAME[:ID]]\n"
    "                    [--start NAME[:ID]] [--monitor WIDTH] [--seed N] [--events]\n"
    "                    [--shot TICK:FILE.png]... [--draw all|shots] [--monkey SEED]\n";

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "yorie-replay: " << why << "\n" << kUsage;
  std::exit(2);
}

bool parseInt(std::string_view s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct Action {
  std::string verb;
  std::vector<std::string> args;
};

std::optional<platform::Key> keyNamed(const std::string& name) {
  static const std::map<std::string, platform::Key> keys = {
      {"Z", platform::Key::Z},   {"ENTER", platform::Key::Enter}, {"SPACE", platform::Key::Space},
      {"S", platform::Key::S},   {"Q", platform::Key::Q},         {"F1", platform::Key::F1},
      {"F2", platform::Key::F2}, {"F3", platform::Key::F3},       {"F4", platform::Key::F4},
      {"F5", platform::Key::F5}, {"F6", platform::Key::F6},       {"F7", platform::Key::F7},
      {"F8", platform::Key::F8}};
  auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

// Reads "TICK VERB ARGS" lines. Derived actions (the release of a click, the
// key-up of a tap) land on the next tick.
std::multimap<long long, Action> readInput(const std::string& path) {
  std::ifstream in(path);
  if (!in) usage("cannot read input file " + path);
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
    if (!parseInt(tickText, tick) || tick < 1) bad("bad tick " + tickText);
    if (!(ss >> verb)) bad("missing verb");
    std::vector<std::string> args;
    for (std::string a; ss >> a;) args.push_back(a);
    auto needInts = [&](std::size_t n) {
      if (args.size() != n) bad(verb + " takes " + std::to_string(n) + " numbers");
      for (auto& a : args) {
        long long v;
        if (!parseInt(a, v)) bad("bad number " + a);
      }
    };
    if (verb == "move" || verb == "click") {
      needInts(2);
    } else if (verb == "press" || verb == "release") {
      if (args.size() != 1 || (args[0] != "left" && args[0] != "right")) bad(verb + " takes left or right");
    } else if (verb == "keydown" || verb == "keyup" || verb == "tap") {
      if (args.size() != 1 || !keyNamed(args[0])) bad("unknown key");
    } else if (verb == "wheel") {
      if (args.size() != 1) bad("wheel takes one number");
      try {
        (void)std::stod(args[0]);
      } catch (...) {
        bad("bad number " + args[0]);
      }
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
    } else {
      out.insert({tick, {verb, args}});
    }
  }
  return out;
}

void apply(platform::RawInput& raw, const Action& a) {
  if (a.verb == "move") {
    raw.cursorX = std::stoi(a.args[0]);
    raw.cursorY = std::stoi(a.args[1]);
  } else if (a.verb == "press" || a.verb == "release") {
    bool down = a.verb == "press";
    (a.args[0] == "left" ? raw.leftDown : raw.rightDown) = down;
  } else if (a.verb == "keydown" || a.verb == "keyup") {
    raw.keyDown[static_cast<int>(*keyNamed(a.args[0]))] = a.verb == "keydown";
  } else if (a.verb == "wheel") {
    raw.wheelY += std::stod(a.args[0]);
  }
}

std::pair<std::string, std::optional<std::string>> splitScene(const std::string& s) {
  auto colon = s.find(':');
  if (colon == std::string::npos) return {s, std::nullopt};
  return {s.substr(0, colon), s.substr(colon + 1)};
}

}  // namespace

int main(int argc, char** argv) {
  std::string workdir, inputPath, untilScene, start, drawMode = "shots";
  long long ticks = 100000, monitor = 1920, seed = 1;
  std::optional<long long> monkeySeed;
  bool events = false;
  std::map<long long, std::vector<std::string>> shots;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) usage(a + " needs a value");
      return args[++i];
    };
    if (a == "--workdir") {
      workdir = value();
    } else if (a == "--input") {
      inputPath = value();
    } else if (a == "--ticks") {
      if (!parseInt(value(), ticks) || ticks < 0) usage("bad --ticks");
    } else if (a == "--until-scene") {
      untilScene = value();
    } else if (a == "--start") {
      start = value();
    } else if (a == "--monitor") {
      if (!parseInt(value(), monitor) || monitor <= 0) usage("bad --monitor");
    } else if (a == "--seed") {
      if (!parseInt(value(), seed)) usage("bad --seed");
    } else if (a == "--monkey") {
      long long m = 0;
      if (!parseInt(value(), m)) usage("bad --monkey");
      monkeySeed = m;
    } else if (a == "--events") {
      events = true;
    } else if (a == "--shot") {
      const std::string& v = value();
      auto colon = v.find(':');
      long long t = 0;
      if (colon == std::string::npos || !parseInt(v.substr(0, colon), t) || t < 1 || colon + 1 == v.size())
        usage("bad --shot " + v);
      shots[t].push_back(v.substr(colon + 1));
    } else if (a == "--draw") {
      drawMode = value();
      if (drawMode != "all" && drawMode != "shots") usage("bad --draw " + drawMode);
    } else {
      usage("unknown argument " + a);
    }
  }
  // Shot paths are taken relative to where the runner was started.
  std::filesystem::path origin = std::filesystem::current_path();
  for (auto& [t, files] : shots)
    for (auto& f : files) f = std::filesystem::absolute(origin / f).string();

  std::multimap<long long, Action> input;
  if (!inputPath.empty()) input = readInput(std::filesystem::absolute(inputPath).string());
  if (!workdir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(workdir, ec);
    if (::chdir(workdir.c_str()) != 0) usage("cannot enter workdir " + workdir);
  }

  util::SeedRandom(static_cast<std::uint64_t>(seed));
  if (auto st = game::StartUp(); !st) util::log::Fatal(st.error().Text());

  long long tick = 0;
  if (events) {
    platform::SetEventListener([&](const std::string& e) { std::printf("tick %lld %s\n", tick, e.c_str()); });
  }
  platform::headless::Backend backend(static_cast<int>(monitor));
  game::scene::Game game;
  auto watch = [&](game::scene::SceneManager& sm) {
    sm.OnSceneChanged = [&](const std::string& name, const std::string& id) {
      if (events) std::printf("tick %lld scene %s %s\n", tick, name.c_str(), id.c_str());
    };
  };
  game.OnSceneManagerCreated = watch;
  if (!start.empty()) {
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
  auto [untilName, untilID] = splitScene(untilScene);

  platform::RawInput raw;
  auto next = input.begin();
  std::optional<replay::Monkey> monkey;
  if (monkeySeed) {
    monkey.emplace(static_cast<std::uint64_t>(*monkeySeed));
    replay::Monkey::KeepPlayingAfterQuit();
    replay::Monkey::StandInForUnbuiltScenes();
  }
  auto sceneOf = [&]() -> std::pair<std::string, std::string> {
    if (!game.SceneManager) return {};
    return {game.SceneManager->CurrentName(), game.SceneManager->CurrentID()};
  };
  for (tick = 1; tick <= ticks; ++tick) {
    for (; next != input.end() && next->first <= tick; ++next) apply(raw, next->second);
    util::Status st;
    if (monkey) {
      auto [name, id] = sceneOf();
      monkey->Report(tick, name, id);
      if (auto to = monkey->Jump(name, id)) {
        util::log::Printf("monkey: jump to {} {}", to->first, to->second);
        game.SceneManager->SaveData.Progress = {to->first, to->second};
        game.SceneManager->GoTo(to->first, to->second);
      }
      auto size = game::layout::CurrentResolution();
      monkey->Step(raw, size.Width, size.Height);
      try {
        st = backend.Update(game, raw);
      } catch (const replay::MonkeyQuit&) {
        util::log::Print("monkey: starting again after the quit");
        game.SceneManager.reset();
      }
    } else {
      st = backend.Update(game, raw);
    }
    raw.wheelY = 0;
    if (!st) util::log::Fatal(st.error().Text());
    auto shot = shots.find(tick);
    if (drawMode == "all" || shot != shots.end()) backend.Draw(game);
    if (shot != shots.end()) {
      for (auto& file : shot->second)
        if (auto s = backend.CurrentScreen().SavePNG(file); !s) util::log::Fatal(s.error().Text());
    }
    if (!untilName.empty() && game.SceneManager && game.SceneManager->CurrentName() == untilName &&
        (!untilID || game.SceneManager->CurrentID() == *untilID))
      break;
  }
  if (monkey) {
    auto [name, id] = sceneOf();
    monkey->Report(tick - 1, name, id, true);
  }
  std::fflush(stdout);
  util::log::Close();
  return 0;
}
