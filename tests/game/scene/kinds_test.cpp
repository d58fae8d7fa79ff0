// The scene kinds are described once (kinds.h); every list of them the game
// still keeps must agree with those descriptors and with the shipped files.
#include "game/scene/kinds.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/constant/constant.h"
#include "game/resource/resource.h"
#include "game/scene/reach.h"
#include "game/scene/reload.h"
#include "game/scene/scene_manager.h"
#include "game/settings/settings.h"
#include "support/fit.h"

namespace scene = game::scene;

namespace {

TEST(SceneKinds, TheTableHoldsEachKindOnce) {
  std::set<std::string> names;
  for (const auto& kind : scene::SceneKinds()) {
    SCOPED_TRACE(kind.Name);
    EXPECT_TRUE(names.insert(std::string(kind.Name)).second) << "named twice";
    EXPECT_EQ(scene::FindSceneKind(kind.Name), &kind);
    ASSERT_TRUE(kind.Make);
    ASSERT_TRUE(kind.ListIDs);
    // A scripted kind says where its script is, loads it, and has an identifier.
    EXPECT_EQ(kind.Script != nullptr, kind.LoadScripts != nullptr);
    EXPECT_EQ(kind.Script != nullptr, kind.ID != scene::SceneID::None);
    EXPECT_TRUE(!kind.SharedScript || kind.Script);
    EXPECT_TRUE(!kind.KeepsBacklog || kind.Script);
  }
  std::set<std::string> table;
  for (const auto& [name, make] : scene::SceneTable()) table.insert(name);
  EXPECT_EQ(table, names);
  EXPECT_EQ(scene::FindSceneKind("nowhere"), nullptr);
  EXPECT_EQ(scene::NewScene("nowhere", ""), nullptr);
}

// In every shipped language, each identifier a kind lists can be reached and
// loaded, and live reload counts its script files as the scene's own (and as
// no other kind's).
TEST(SceneKinds, ListedScenesAreReachableAndTheirScriptsTheirOwn) {
  const auto saved = game::settings::Current;
  for (const auto& language : game::constant::AllLanguages) {
    const std::string lang(language.ID);
    SCOPED_TRACE(lang);
    game::settings::Current.Lang = lang;
    ASSERT_TRUE(testsupport::LoadShippedLanguage(lang));
    for (const auto& kind : scene::SceneKinds()) {
      SCOPED_TRACE(kind.Name);
      const std::string name(kind.Name);
      const auto ids = kind.ListIDs(lang);
      if (!kind.Script) {
        EXPECT_EQ(ids, std::vector<std::string>{""});
      } else {
        EXPECT_FALSE(ids.empty()) << "no script shipped";
      }
      for (const auto& id : ids) {
        SCOPED_TRACE(id);
        auto reach = scene::CheckReachable(name, id, lang);
        EXPECT_TRUE(reach) << reach.error().Text();
        if (!kind.Script) continue;
        auto loaded = kind.LoadScripts(id, lang);
        ASSERT_TRUE(loaded) << loaded.error().Text();
        EXPECT_GT(loaded->main, 0u);
        EXPECT_EQ(loaded->misc > 0, kind.SharedScript != nullptr);
        std::vector<std::string> files{kind.Script(id, lang)};
        if (kind.SharedScript) files.push_back(kind.SharedScript(lang));
        for (const auto& file : files) {
          EXPECT_EQ(scene::Classify(file, lang, name, id), scene::Change::Script) << file;
          for (const auto& other : scene::SceneKinds()) {
            if (other.Name == kind.Name) continue;
            EXPECT_EQ(scene::Classify(file, lang, std::string(other.Name), id), scene::Change::Unused)
                << file << " in " << other.Name;
          }
        }
      }
    }
  }
  game::settings::Current = saved;
  game::resource::Reset();
}

}  // namespace
