/*
 * Checks how the live-reload code sorts a changed file against the running scene and language, and
 * when it starts watching at all. Classify takes a path, the language, and the current scene's
 * name and ID, and returns a Change. LiveReload::Start is expected to return nullptr when only the
 * embedded tree is there or DEBUG is not set, and a watcher when DEBUG is "noprint" and a tree is
 * mounted on disk.
 */
#include "game/scene/reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/resource/resource.h"
#include "game/scene/scene_manager.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "support/assets.h"
#include "support/support.h"

using game::scene::Change;
using game::scene::Classify;

// What a changed file means while day 1 runs in English.
TEST(LiveReload, ClassifiesChangedFiles) {
  // Each row gives a changed path, the running scene's name and ID, and the expected Change; the
  // language is always "en" at the call.
  struct Case {
    const char* path;
    const char* scene;
    const char* id;
    Change want;
  };
  // The rows pin the edges: a "demo/" prefix still matches, day11 is not day 1, another language
  // or another scene is Unused, editor swap and sed temp files are Unused, and catalogues and
  // pictures count whatever the scene.
  const Case cases[] = {
      {"scripts/prod/en/day1.csv", "day", "1", Change::Script},
      {"demo/scripts/prod/en/day1.csv", "day", "1", Change::Script},
      {"scripts/prod/en/day2.csv", "day", "1", Change::Unused},
      {"scripts/prod/en/day1.csv", "night", "1", Change::Unused},
      {"scripts/prod/en/day11.csv", "day", "1", Change::Unused},
      {"scripts/prod/ja/day1.csv", "day", "1", Change::Unused},
      {"scripts/prod/en/night1.csv", "night", "1", Change::Script},
      {"scripts/prod/en/nightmisc.csv", "night", "1", Change::Script},
      {"scripts/prod/en/nightmisc.csv", "day", "1", Change::Unused},
      {"scripts/prod/en/basic/prologue.csv", "basic", "prologue", Change::Script},
      {"scripts/prod/en/basic/chapter1.csv", "basic", "prologue", Change::Unused},
      {"scripts/prod/en/speakers.csv", "day", "1", Change::Catalogue},
      {"scripts/prod/en/items.json", "title", "", Change::Catalogue},
      {"scripts/prod/en/ui.csv", "day", "1", Change::Catalogue},
      {"scripts/prod/en/.day1.csv.swp", "day", "1", Change::Unused},
      {"scripts/prod/en/sedAb12Cd", "day", "1", Change::Unused},
      {"data/musics.csv", "day", "1", Change::Catalogue},
      {"data/initial.json", "day", "1", Change::Unused},
      {"images/room/bg_0001.png", "day", "1", Change::Asset},
      {"cakes/yorie/config.json", "basic", "prologue", Change::Asset},
  };
  // The path and scene go into the failure message so the failing row can be found.
  for (const auto& c : cases) EXPECT_EQ(Classify(c.path, "en", c.scene, c.id), c.want) << c.path << " in " << c.scene;
}

// Without DEBUG, or without a tree on disk, nothing is watched.
TEST(LiveReload, OnlyInDebugModeWithATreeOnDisk) {
  {
    testsupport::ScopedEnv debug("DEBUG", "1");
    // No MountedDir exists yet, so a set DEBUG alone must not start a watcher.
    EXPECT_EQ(game::scene::LiveReload::Start(), nullptr);  // the embedded tree
  }
  // From here a tree is mounted on disk until the test ends.
  testsupport::MountedDir dir;
  {
    // DEBUG is given as nullptr for this block: no watcher even with the tree on disk.
    testsupport::ScopedEnv debug("DEBUG", nullptr);
    EXPECT_EQ(game::scene::LiveReload::Start(), nullptr);
  }
  {
    // "noprint" is the value the scene manager fixture also uses; with it and the disk tree, Start
    // returns a watcher.
    testsupport::ScopedEnv debug("DEBUG", "noprint");
    EXPECT_NE(game::scene::LiveReload::Start(), nullptr);
  }
}
