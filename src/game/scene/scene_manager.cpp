#include "game/scene/scene_manager.h"

#include <sstream>

#include "game/resource/music_player.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/scene/kinds.h"
#include "game/scene/night.h"
#include "game/scene/reach.h"
#include "game/settings/settings.h"
#include "base/log.h"
#include "game/util/random.h"

namespace game::scene {

namespace {

SceneFactory testFactory;

}  // namespace

const std::map<std::string, SceneMaker>& SceneTable() {
  static const std::map<std::string, SceneMaker> table = [] {
    std::map<std::string, SceneMaker> t;
    for (const auto& kind : SceneKinds()) t.emplace(kind.Name, kind.Make);
    return t;
  }();
  return table;
}

void SetSceneFactoryForTest(SceneFactory factory) { testFactory = std::move(factory); }

std::unique_ptr<Scene> NewScene(const std::string& name, const std::string& id) {
  if (testFactory) return testFactory(name, id);
  const auto& table = SceneTable();
  auto it = table.find(name);
  if (it == table.end()) return nullptr;
  return it->second(id);
}

util::Status CheckProgress(const savedata::Progress& p) {
  bool known = testFactory ? testFactory(p.SceneName, p.SceneID) != nullptr : SceneTable().contains(p.SceneName);
  if (!known) return util::Failf("no such scene: {} {}", p.SceneName, p.SceneID);
  if (testFactory) return {};
  return CheckReachable(p.SceneName, p.SceneID, settings::Current.Lang);
}

util::Status CheckSlot(const savedata::Data& d) {
  TRY(CheckProgress(d.Progress));
  if (testFactory) return {};
  return CheckPlayable(d, settings::Current.Lang);
}

SceneManager::SceneManager() : reload_(LiveReload::Start()) { savedata::SetSlotCheck(CheckSlot); }
SceneManager::~SceneManager() = default;

util::Status SceneManager::Update(Game& game, const platform::InputSnapshot& input) {
  retired_.clear();
  runSlotTasks();
  if (reload_) reload_->Update(*this);

  // 1. cursor; a failed load is retried next update and must not stop the game
  // (nor fill the log with one line an update).
  (void)cursor_.Update(input);
  // 2. music player: volume, duck and fade of the current track
  Music.Update();
  // 3. debug print, and the notice of a log file that cannot be written
  DebugPrint.Update(input);
  Notice.Update();

  // 4. new-game data when the save data is not initialised yet
  if (!SaveData.Inventory || SaveData.Inventory->empty()) {
    TRY_WRAP(InitSaveData(), "failed to initialize state");
  }

  // 5. catalogues of the settings language
  if (!resource::IsLoaded()) {
    TRY(resource::Load(settings::Current.Lang));
  }

  // 6. debug load. A missing or corrupt slot is logged and the game goes
  // on, as a menu load does.
  if (auto key = util::DebugLoad(input); key.found) {
    if (auto st = SaveData.Load(key.slot); !st)
      util::log::Printf("failed to load slot {}: {}", key.slot, st.error().Text());
    else
      GoTo(SaveData.Progress.SceneName, SaveData.Progress.SceneID);
  }
  // 7. debug quick save; a slot folder that cannot be written is logged too.
  if (auto key = util::DebugSave(input); key.found) {
    if (auto* qs = dynamic_cast<QuickSavable*>(current_.get())) {
      qs->QuickSave(SaveData);
      if (auto st = SaveData.Save(key.slot); !st)
        util::log::Printf("failed to save slot {}: {}", key.slot, st.error().Text());
    } else {
      util::log::Print("this scene is not not compatible with quick save");
    }
  }

  // 8. the scene, with only the presses made while it was current
  const platform::InputSnapshot own = sceneInput(input);
  return current_->Update(game, frame::Frame{own, settings::Current});
}

platform::InputSnapshot SceneManager::sceneInput(const platform::InputSnapshot& raw) {
  platform::InputSnapshot own = raw;
  auto claim = [&](const platform::ButtonInput& b, std::uint64_t& owner, platform::ButtonInput& out) {
    if (b.pressed) owner = sceneSerial_;
    if (owner != kNoScene && owner != sceneSerial_) out = {};
    if (b.duration == 0) owner = kNoScene;  // up: the next press starts afresh
  };
  claim(raw.left, leftOwner_, own.left);
  claim(raw.right, rightOwner_, own.right);
  return own;
}

void SceneManager::Draw(platform::Screen& screen) {
  if (current_) current_->Draw(screen);
  Notice.Draw(screen);
  cursor_.Draw(screen);
  DebugPrint.Draw(screen);
}

void SceneManager::GoTo(const std::string& name, const std::string& id) {
  auto next = NewScene(name, id);
  if (!next) util::Panicf("no such scene: {} {}", name, id);
  // The scene being replaced may be the one calling: keep it alive until
  // the next update.
  if (current_) retired_.push_back(std::move(current_));
  current_ = std::move(next);
  ++sceneSerial_;
  currentName_ = name;
  currentID_ = id;
  util::log::Printf("scene changed: {} {}", name, id);
  if (OnSceneChanged) OnSceneChanged(name, id);
}

void SceneManager::Save(Savable& leaving, const std::string& nextName, const std::string& nextID) {
  leaving.Save(SaveData);
  SaveData.Backlog = std::vector<savedata::ScriptKey>{};
  SaveData.EffectInQueue = {};
  SaveData.Progress = {nextName, nextID};
}

util::Status SceneManager::LoadFromSlot(int slot) {
  TRY(SaveData.Load(slot));
  util::log::Printf("loaded data from slot: {}", slot);
  GoTo(SaveData.Progress.SceneName, SaveData.Progress.SceneID);
  return {};
}

util::Status SceneManager::SaveToSlot(int slot) {
  if (auto* qs = dynamic_cast<QuickSavable*>(current_.get()))
    qs->QuickSave(SaveData);
  else if (auto* sv = dynamic_cast<Savable*>(current_.get()))
    sv->Save(SaveData);
  else
    util::log::Print("this scene is not compatible with save");
  TRY(SaveData.Save(slot));
  util::log::Printf("saved data to slot: {}", slot);
  return {};
}

void SceneManager::Reload() {
  // A night goes on in place; the scene is built again only if that fails.
  if (auto* night = dynamic_cast<Night*>(current_.get()); night && night->State().IsLoaded) {
    if (auto st = night->Reload(); st) return;
    night->Save(SaveData);  // its scolds and backlog go on in the night built again
  }
  if (auto* qs = dynamic_cast<QuickSavable*>(current_.get())) qs->QuickSave(SaveData);
  const std::string name = currentName_, id = currentID_;
  GoTo(name, id);
}

std::string SceneManager::Digest() const {
  savedata::Data data = SaveData;
  data.SavedAt = {};  // the wall clock of a loaded slot is no part of play
  // A night holds its scolds and backlog until it saves: they are part of play.
  if (auto* night = dynamic_cast<Night*>(current_.get())) night->Save(data);
  std::ostringstream text;
  text << savedata::Encode(data) << currentName_ << '\n' << currentID_ << '\n'
       << (current_ ? current_->Position() : "") << '\n'
       << util::Random();
  // FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : text.str()) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return fmt::format("{:016x}", h);
}

util::Status SceneManager::InitSaveData() {
  auto [data, status] = savedata::New();
  SaveData = std::move(data);
  return status;
}

void SceneManager::HandleSaveFromMenu(menustate::Menu& menu) {
  HandleSaveRequests(menu.LoadSlot, menu.SaveSlot, menu.Slots);
}

void SceneManager::HandleSaveRequests(int& loadSlot, int& saveSlot, std::weak_ptr<SlotList> slots) {
  if (loadSlot != 0) tasks_.push_back({true, loadSlot, slots});
  if (saveSlot != 0) tasks_.push_back({false, saveSlot, slots});
  if (loadSlot != 0 || saveSlot != 0) {
    loadSlot = 0;
    saveSlot = 0;
  }
}

// Slot requests run here, at the start of an update and never inside a
// scene's own update, so a load may replace the scene that asked for it.
// A failed request is logged, shown in the menu that asked, and the game goes
// on: one bad slot file must not end the game.
void SceneManager::runSlotTasks() {
  auto tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& task : tasks) {
    auto st = task.isLoad ? LoadFromSlot(task.slot) : SaveToSlot(task.slot);
    if (!st) {
      util::log::Printf("failed to {} slot {}: {}", task.isLoad ? "load" : "save", task.slot, st.error().Text());
    }
    if (auto target = task.slots.lock()) {
      if (!st) target->Notice = task.isLoad ? "load_failed" : "save_failed";
      target->Reread(task.slot);
      target->ReadSome();
    }
  }
}

}  // namespace game::scene
