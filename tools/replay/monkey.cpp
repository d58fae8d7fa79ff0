/*
 * Generates seeded random play for the headless runner. plan picks one gesture and queues it as a
 * run of per-update Ticks, and Step pops one Tick per update and copies only the fields it sets
 * into the raw input, planning again whenever the queue runs empty. Jump counts updates per scene
 * in seen_ and, after kMaxStay updates in one scene or by rare chance, chooses the least-seen
 * reachable scene. Report logs progress and those counts. plan and Jump draw from the one rng_, so
 * a seed reproduces a run only if Step and Jump are called in the same order.
 */
#include "monkey.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/errors.h"
#include "base/log.h"
#include "game/scene/kinds.h"
#include "game/scene/reach.h"
#include "game/scene/scene_manager.h"
#include "game/settings/settings.h"
#include "lib/fs.h"

namespace replay {

namespace {

using platform::Key;

// Resident memory of this process in KiB, 0 where it cannot be read.
long long rssKiB() {
  // The second field of statm is resident pages; multiplying by 4 turns them into KiB for 4 KiB
  // pages.
  long long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

}  // namespace

Monkey::Monkey(std::uint64_t seed) : rng_(seed) {}

// Each call advances rng_, the stream Jump also draws from.
int Monkey::uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

void Monkey::plan(int w, int h) {
  // A point on the screen; one in ten lands a little outside it.
  auto point = [&]() -> std::pair<int, int> {
    // The inclusive range lets the point land up to 20 pixels beyond each edge, for example x in
    // -20..w+20.
    if (uniform(0, 9) == 0) return {uniform(-20, w + 20), uniform(-20, h + 20)};
    return {uniform(0, w - 1), uniform(0, h - 1)};
  };
  // One update's change; fill sets what changes.
  auto push = [&](auto fill) {
    Tick t;
    fill(t);
    queue_.push_back(t);
  };
  auto idle = [&](int n) {
    for (int i = 0; i < n; ++i) queue_.push_back(Tick{});
  };
  auto button = [&](bool left, bool down, std::optional<std::pair<int, int>> at = std::nullopt) {
    push([&](Tick& t) {
      // A release passes no point, so the cursor stays where the press left it.
      t.move = at;
      (left ? t.left : t.right) = down;
    });
  };
  auto tap = [&](Key k, int hold) {
    push([&](Tick& t) { t.key = std::pair{k, true}; });
    // The key-up lands hold updates after the key-down, so hold 1 releases on the very next
    // update.
    idle(hold - 1);
    push([&](Tick& t) { t.key = std::pair{k, false}; });
  };
  // Out of 100: 38 left click, 6 right click, 8 drag, 12 Z/Enter, 6 S/Space, 8 wheel, 10 move, 6
  // pause, 4 navigation, 2 debug.
  int roll = uniform(0, 99);
  if (roll < 38) {  // left click, mostly short
    button(true, true, point());
    idle(uniform(0, 9) == 0 ? uniform(1, 40) : uniform(0, 2));
    button(true, false);
    idle(uniform(0, 4));
  } else if (roll < 44) {  // right click
    button(false, true, point());
    idle(uniform(0, 3));
    button(false, false);
  } else if (roll < 52) {  // drag with either button
    // The left button is used three times in four.
    bool left = uniform(0, 3) != 0;
    auto [x0, y0] = point();
    auto [x1, y1] = point();
    int steps = uniform(2, 30);
    button(left, true, std::pair{x0, y0});
    // Integer interpolation; the last step always lands exactly on the end point. From x 0 to 10
    // in 3 steps the cursor goes to 3, 6 and 10.
    for (int i = 1; i <= steps; ++i)
      push([&](Tick& t) { t.move = std::pair{x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps}; });
    button(left, false);
  } else if (roll < 64) {  // the any-key keys
    tap(uniform(0, 1) ? Key::Z : Key::Enter, uniform(0, 9) == 0 ? uniform(2, 60) : 1);
  } else if (roll < 70) {  // skip keys, sometimes held long
    tap(uniform(0, 1) ? Key::S : Key::Space, uniform(0, 3) == 0 ? uniform(10, 120) : 1);
  } else if (roll < 78) {  // wheel over a point
    auto at = point();
    // Zero is possible, giving an update that only moves the cursor.
    double dy = uniform(-3, 3);
    push([&](Tick& t) {
      t.move = at;
      t.wheel = dy;
    });
  } else if (roll < 88) {  // cursor moves
    auto at = point();
    push([&](Tick& t) { t.move = at; });
  } else if (roll < 94) {  // a pause
    idle(uniform(1, 45));
  } else if (roll < 98) {  // the keyboard's focus: Esc, Tab (Shift+Tab), the arrows
    static constexpr Key kNav[] = {Key::Escape, Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right};
    const Key k = kNav[uniform(0, 5)];
    // One Tab in three is wrapped in a held Shift that covers both its down and its up.
    if (k == Key::Tab && uniform(0, 2) == 0) {
      push([&](Tick& t) { t.key = std::pair{Key::Shift, true}; });
      tap(k, 1);
      push([&](Tick& t) { t.key = std::pair{Key::Shift, false}; });
    } else {
      tap(k, 1);
    }
  } else {  // a debug key: Q or F1..F8
    static constexpr Key kDebug[] = {Key::Q, Key::F1, Key::F2, Key::F3, Key::F4,
                                     Key::F5, Key::F6, Key::F7, Key::F8};
    tap(kDebug[uniform(0, 8)], 1);
  }
}

void Monkey::Step(platform::RawInput& raw, int w, int h) {
  // Clamping to 1 keeps uniform(0, w - 1) a valid range on a zero-sized screen.
  if (queue_.empty()) plan(std::max(w, 1), std::max(h, 1));
  Tick t = queue_.front();
  queue_.pop_front();
  // Unset fields leave raw as it was, so a pressed button stays down until its release Tick comes;
  // the wheel adds onto wheelY.
  if (t.move) std::tie(raw.cursorX, raw.cursorY) = *t.move;
  if (t.left) raw.leftDown = *t.left;
  if (t.right) raw.rightDown = *t.right;
  if (t.key) raw.keyDown[static_cast<int>(t.key->first)] = t.key->second;
  raw.wheelY += t.wheel;
}

std::vector<std::pair<std::string, std::string>> Monkey::Scenes() {
  const auto& lang = game::settings::Current.Lang;
  std::vector<std::pair<std::string, std::string>> out;
  // Each kind's ids are listed for the current language and kept only if reachable; the order
  // follows the table and the id lists.
  for (const auto& [name, make] : game::scene::SceneTable()) {
    const auto ids = game::scene::FindSceneKind(name)->ListIDs(lang);
    for (const auto& id : ids)
      if (game::scene::CheckReachable(name, id, lang)) out.emplace_back(name, id);
  }
  return out;
}

std::optional<std::pair<std::string, std::string>> Monkey::Jump(const std::string& name, const std::string& id) {
  std::pair<std::string, std::string> now{name, id};
  // stay_ counts the updates in the current scene, this one included.
  if (now != current_) {
    current_ = now;
    stay_ = 0;
  }
  ++stay_;
  // With no scene yet, nothing is counted and no jump is made.
  if (name.empty()) return std::nullopt;
  ++seen_[now];
  // Played by input while fresh; a rare jump anyway, so every scene gets its turn.
  if (stay_ < kMaxStay && uniform(0, 5999) != 0) return std::nullopt;
  auto scenes = Scenes();
  if (scenes.empty()) return std::nullopt;
  // The scene seen least, ties broken at random.
  std::shuffle(scenes.begin(), scenes.end(), rng_);
  auto least = std::min_element(scenes.begin(), scenes.end(), [&](const auto& a, const auto& b) {
    auto ia = seen_.find(a), ib = seen_.find(b);
    return (ia == seen_.end() ? 0 : ia->second) < (ib == seen_.end() ? 0 : ib->second);
  });
  // If the least-seen scene is the current one there is no jump; stay_ keeps growing, so the next
  // update tries again.
  if (*least == now) return std::nullopt;
  return *least;
}

void Monkey::Report(long long tick, const std::string& name, const std::string& id, bool last) const {
  if (tick == 1) {
    std::string all;
    // Scenes is computed again here rather than reused.
    for (const auto& [n, i] : Scenes()) all += fmt::format(" {}{}{}", n, i.empty() ? "" : ":", i);
    util::log::Printf("monkey: scenes:{}", all);
  }
  // Periodic lines fall on ticks 1, 9001, 18001 and so on; the last call always logs and adds the
  // counts, ordered by name and then id.
  if (!last && tick % kReportEvery != 1) return;
  util::log::Printf("monkey: tick {} scene {} {} rss {} KiB", tick, name, id, rssKiB());
  if (!last) return;
  std::string seen;
  for (const auto& [scene, n] : seen_)
    seen += fmt::format(" {}{}{}={}", scene.first, scene.second.empty() ? "" : ":", scene.second, n);
  util::log::Printf("monkey: updates per scene:{}", seen);
}

}  // namespace replay
