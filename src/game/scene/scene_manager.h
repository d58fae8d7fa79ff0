#pragma once
// Owns the current scene, the cursor, the running game's save data, the
// debug print and the notice line; builds scenes by name and carries state
// between them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/resource/music_player.h"
#include "game/savedata/savedata.h"
#include "game/scene/cursor.h"
#include "game/scene/kinds.h"
#include "game/scene/notice.h"
#include "game/scene/reload.h"
#include "game/scene/scene.h"
#include "game/util/debug.h"
#include "game/windowstate/menustate/menustate.h"
#include "platform/input.h"

namespace game::scene {

using SlotList = savedata::SlotList;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  util::Status Update(Game& game, const platform::InputSnapshot& input);
  void Draw(platform::Screen& screen);

  // Builds the named scene and makes it current; an unknown name is the fault
  // "no such scene: %s %s".
  void GoTo(const std::string& name, const std::string& id);
  void Save(Savable& leaving, const std::string& nextName, const std::string& nextID);
  util::Status LoadFromSlot(int slot);
  util::Status SaveToSlot(int slot);
  util::Status InitSaveData();
  // Live reload: builds the current scene again from the save data, as a
  // slot load would, after its quick-savable position is written there; a
  // night instead reads its scripts again in place and starts its current
  // exchange over.
  void Reload();

  // A menu's confirmed load/save. Each request runs once, between two
  // updates, so its effects (save data, scene switch, the refreshed slot
  // list) appear whole. Both numbers are set back to 0. A request that fails
  // leaves its notice in the list ("load_failed", "save_failed").
  void HandleSaveRequests(int& loadSlot, int& saveSlot, std::weak_ptr<SlotList> slots);
  // The same for an embedded menu window: takes its LoadSlot/SaveSlot and
  // refreshes its Slots once the work is done.
  void HandleSaveFromMenu(menustate::Menu& menu);

  Scene* Current() { return current_.get(); }
  const std::string& CurrentName() const { return currentName_; }
  const std::string& CurrentID() const { return currentID_; }

  // A short hash (16 hex digits) of what decides what happens next: the save
  // data as a slot would hold it (without its save time), the scene, its
  // script position and the random source. Two runs of the same input give
  // the same digests; the first that differs is where they parted.
  std::string Digest() const;

  savedata::Data SaveData;
  // The background music; it plays on across scene changes.
  resource::MusicPlayer Music;
  util::DebugPrint DebugPrint;
  scene::Notice Notice;

  // Scene-change observers (the replay tool's event log).
  std::function<void(const std::string&, const std::string&)> OnSceneChanged;

 private:
  struct SlotTask {
    bool isLoad;
    int slot;
    std::weak_ptr<SlotList> slots;
  };
  void runSlotTasks();
  // The input the current scene sees: a mouse button pressed while another
  // scene was current stays with that scene, press, hold and release alike,
  // so the click that ended one scene never acts in the next.
  platform::InputSnapshot sceneInput(const platform::InputSnapshot& raw);

  Cursor cursor_;
  static constexpr std::uint64_t kNoScene = 0;  // a button seen going down in no scene
  std::uint64_t sceneSerial_ = 0;                // counts GoTo calls; names the current scene
  std::uint64_t leftOwner_ = kNoScene, rightOwner_ = kNoScene;  // the scene each button went down in
  std::unique_ptr<Scene> current_;
  std::vector<std::unique_ptr<Scene>> retired_;  // replaced during this update
  std::string currentName_, currentID_;
  std::vector<SlotTask> tasks_;
  std::unique_ptr<LiveReload> reload_;  // debug mode with a tree on disk only
};

// The scene table: scene name -> maker, made from SceneKinds() (kinds.h).
const std::map<std::string, SceneMaker>& SceneTable();

// Builds a scene of the table by name; nullptr for a name not in it.
std::unique_ptr<Scene> NewScene(const std::string& name, const std::string& id);

// Whether a slot's Progress leads to a scene of the table whose files exist
// in the settings language (CheckReachable).
util::Status CheckProgress(const savedata::Progress& p);
// CheckProgress, then whether that scene can use the rest (CheckPlayable).
// Every SceneManager installs it as the save data's slot check, so a slot
// that cannot be resumed shows as damaged and its load is refused.
util::Status CheckSlot(const savedata::Data& d);

// Tests replace the scene table with their own scenes; nullptr restores it.
using SceneFactory = std::function<std::unique_ptr<Scene>(const std::string& name, const std::string& id)>;
void SetSceneFactoryForTest(SceneFactory factory);

}  // namespace game::scene
