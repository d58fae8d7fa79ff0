#pragma once
// yorie-replay --monkey SEED: seeded random play. Each update gets input from
// a gesture in progress (a click, a drag, a key held for a while, a wheel
// turn, a debug key, a pause); a scene that holds the monkey too long, and
// now and then any scene, is left by a jump to the scene seen least so far,
// as a slot load would go there. The same seed gives the same input. A
// gamepad plays along, now and then, from its own random stream (so the
// mouse and keys play as they did before it): buttons tapped or held,
// sticks tilted, set straight into the raw input's pad.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace replay {

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed);

  // Sets `raw` for the next update on a screen of w x h pixels.
  void Step(platform::RawInput& raw, int w, int h);

  // The scene to jump to before this update, if any; `name`/`id` is the
  // scene being played (empty before the first update).
  std::optional<std::pair<std::string, std::string>> Jump(const std::string& name, const std::string& id);

  // "monkey: tick T scene NAME ID rss N KiB" every kReportEvery updates and
  // at the end (`last`), with "monkey: updates per scene: NAME:ID=N ...".
  // The first report also lists the scenes: "monkey: scenes: NAME[:ID] ...".
  void Report(long long tick, const std::string& name, const std::string& id, bool last = false) const;

  // Every scene the game has and can reach for the settings language:
  // (name, id) with the script ids found in the asset tree.
  static std::vector<std::pair<std::string, std::string>> Scenes();

  static constexpr long long kReportEvery = 9000;  // five minutes of play
  static constexpr long long kMaxStay = 600;       // twenty seconds in one scene

 private:
  struct Tick {
    std::optional<std::pair<int, int>> move;
    std::optional<bool> left, right;
    std::optional<std::pair<platform::Key, bool>> key;
    double wheel = 0;
  };
  struct PadTick {
    std::optional<std::pair<platform::PadButton, bool>> button;
    std::optional<std::pair<platform::PadAxis, int>> axis;
  };
  void plan(int w, int h);
  void planPad();
  int uniform(int lo, int hi);  // lo..hi inclusive

  std::mt19937_64 rng_;
  std::deque<Tick> queue_;
  std::mt19937_64 padRng_;
  std::deque<PadTick> padQueue_;
  std::map<std::pair<std::string, std::string>, long long> seen_;  // updates spent per scene
  std::pair<std::string, std::string> current_;
  long long stay_ = 0;
};

}  // namespace replay
