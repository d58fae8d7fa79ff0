// scale_probe TREE WORKDIR: the game's costs that grow with its content,
// measured in one process on the asset tree TREE (laid out like
// assets/demo), for bench/scale.py. WORKDIR gets settings.json (English,
// 1920x1080) and thirty slot files. Prints "name value" lines:
//   start_ms    from nothing to the first frame: catalogues, UI texts, the
//               language menu updated and drawn (the headless backend)
//   scene_ms    day 1 entered: its script, state and drawer built, one
//               update and one frame
//   backlog     the keys of the longest backlog day 1 can make (every line
//               of its script once) and the bytes of a slot that holds it
//   slot_fits   1 when that slot is within the slot file limit
//   slots_ms    the menu's slot list read whole, thirty such slots
//   rss_kib     the process's peak resident memory at the end
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "game/resource/resource.h"
#include "game/savedata/savedata.h"
#include "game/scene/game.h"
#include "game/script/script.h"
#include "game/settings/settings.h"
#include "game/util/uitext.h"
#include "lib/fs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

namespace {

double msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

long peakKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "scale_probe: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) die("usage: scale_probe TREE WORKDIR");
  const std::string tree = argv[1];
  if (::chdir(argv[2]) != 0) die(std::string("cannot enter ") + argv[2]);
  namespace settings = game::settings;
  settings::Current = settings::getDefaultSettings();
  settings::Current.Lang = "en";
  settings::Current.Fullscreen = false;
  settings::Current.Resolution = settings::Current.WindowedResolution = "1920x1080";
  if (auto st = settings::Save(); !st) die(st.error().Text());

  auto began = std::chrono::steady_clock::now();
  lib::MountDirectory(tree, true);
  if (auto st = util::LoadUIText("en"); !st) die(st.error().Text());
  platform::headless::Backend backend(1920);
  game::scene::Game game;
  if (auto st = backend.Update(game, {}); !st) die(st.error().Text());
  backend.Draw(game);
  std::printf("start_ms %.2f\n", msSince(began));

  auto& sm = *game.SceneManager;
  sm.SaveData.Progress = {"day", "1"};
  began = std::chrono::steady_clock::now();
  sm.GoTo("day", "1");
  if (auto st = backend.Update(game, {}); !st) die(st.error().Text());
  backend.Draw(game);
  std::printf("scene_ms %.2f\n", msSince(began));

  auto day = game::script::LoadDayCSV(game::script::DayCsvLoader(), 1, "en");
  if (!day) die(day.error().Text());
  game::savedata::Data data = sm.SaveData;
  data.Backlog = std::vector<game::savedata::ScriptKey>{};
  for (std::size_t i = 0; i < (*day)->size(); ++i) data.Backlog->push_back(game::savedata::NewScriptKey("main", static_cast<int>(i)));
  const std::string slot = game::savedata::Encode(data);
  std::printf("backlog %zu\nslot_bytes %zu\nslot_fits %d\n", data.Backlog->size(), slot.size(),
              slot.size() <= platform::kSlotFileLimit ? 1 : 0);
  for (int n = 1; n <= game::savedata::kSlotCount; ++n)
    if (auto st = data.Save(n); !st) die(st.error().Text());
  began = std::chrono::steady_clock::now();
  auto slots = game::savedata::LoadSlotInfos();
  const double slotsMs = msSince(began);
  std::size_t damaged = 0;
  for (const auto& [n, s] : slots) damaged += s.Damaged;
  std::printf("slots_ms %.2f\nslots_read %zu\nslots_damaged %zu\n", slotsMs, slots.size(), damaged);
  std::printf("rss_kib %ld\n", peakKiB());
  std::fflush(stdout);
  std::_Exit(0);  // the scene's players and threads need no orderly end here
}
