#pragma once
// Debug mode's live reload. With DEBUG set and ASSETS naming an asset folder
// on disk (laid out like "demo/"), the game reads its tree from there (see
// StartUp) and watches it. Once per update, on the update thread, the files
// changed since the last update are read again:
//  - a script of the current scene, or a catalogue of the settings
//    language: loaded as the game loads them; when they load, the scene is
//    built again from the save data, as a slot load would (the story and
//    the day at the same line, the day with its survivors and items), and
//    a night reads its scripts again in place and starts the current
//    exchange over (state::Night::ReloadScripts); when one fails, the old
//    text stays in use,
//    the scene goes on untouched and the failure is logged and shown in the
//    debug print, in the words yorie-lint would use ("<lang>: <error>");
//  - a picture, cake, sound or music: the scene is built again too, so its
//    drawer loads them anew (not while a changed picture is gone or does not
//    decode: that fails as a script would); other scenes load the new ones
//    when they start;
//  - anything else (another language, another scene's script): read anew
//    when next asked for.
#include <memory>
#include <string>
#include <vector>

#include "platform/watcher.h"

namespace game::scene {

class SceneManager;

// What a changed file (a tree path, "demo/...") is to the running game.
enum class Change { Unused, Script, Catalogue, Asset };
Change Classify(const std::string& path, const std::string& lang, const std::string& sceneName,
                const std::string& sceneID);

class LiveReload {
 public:
  // Watches the mounted tree: nullptr unless debug mode and a tree on disk.
  // A watcher that cannot start is logged, and the game plays on without.
  static std::unique_ptr<LiveReload> Start();
  explicit LiveReload(std::unique_ptr<platform::FileWatcher> watcher) : watcher_(std::move(watcher)) {}

  // Reads what changed; never waits.
  void Update(SceneManager& manager);
  // The same for paths given by hand (tree paths relative to "demo/").
  void Apply(SceneManager& manager, const std::vector<std::string>& changed);

 private:
  std::unique_ptr<platform::FileWatcher> watcher_;
};

}  // namespace game::scene
