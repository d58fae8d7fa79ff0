// Where a save slot resumes, as the save and load pages show it, for every
// scene kind a slot can hold, with the shipped texts of each language.
#include <gtest/gtest.h>

#include "game/util/uitext.h"
#include "game/windowdrawer/menudrawer/menudrawer.h"
#include "lib/fs.h"

namespace {

using game::menudrawer::Menu;
using game::savedata::Progress;

class ProgressTextTest : public ::testing::Test {
 protected:
  void TearDown() override { util::ResetUIText(); }
};

TEST_F(ProgressTextTest, EverySceneKindInEveryLanguage) {
  struct Case {
    Progress p;
    const char* want[4];  // en, ja, zh-cn, zh-tw
  } cases[] = {
      {{"basic", "prologue"}, {"Prologue", "プロローグ", "序章", "序章"}},
      {{"basic", "chapter1"}, {"Chapter 1", "第一章", "第一章", "第一章"}},
      {{"basic", "chapter9"}, {"Story", "ストーリー", "剧情", "劇情"}},  // a story without a title of its own
      {{"day", "1"}, {"Day 1 - Daytime", "1日目 - 昼", "第1天 - 白天", "第1天 - 白天"}},
      {{"night", "1"}, {"Day 1 - Night", "1日目 - 夜", "第1天 - 夜晚", "第1天 - 夜晚"}},
      {{"demoend", ""}, {"The End", "おしまい", "完", "完"}},
      {{"exhibitionend", ""}, {"exhibitionend", "exhibitionend", "exhibitionend", "exhibitionend"}},
  };
  const char* langs[] = {"en", "ja", "zh-cn", "zh-tw"};
  for (int l = 0; l < 4; ++l) {
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText(langs[l]));
    for (const auto& tc : cases)
      EXPECT_EQ(Menu::formatMessageFromProgress(tc.p), tc.want[l])
          << langs[l] << " " << tc.p.SceneName << " " << tc.p.SceneID;
  }
}

// A new story script needs its slot title in every language.
TEST_F(ProgressTextTest, EveryShippedStoryHasATitle) {
  for (const char* lang : {"en", "ja", "zh-cn", "zh-tw"}) {
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText(lang));
    auto stories = lib::ReadDir(std::string("scripts/prod/") + lang + "/basic");
    ASSERT_TRUE(stories);
    ASSERT_FALSE(stories->empty());
    for (const auto& e : *stories) {
      if (!e.name.ends_with(".csv")) continue;
      auto id = e.name.substr(0, e.name.size() - 4);
      EXPECT_FALSE(util::GetLocalizedText("menu", "story_" + id).empty()) << lang << " " << id;
    }
  }
}

}  // namespace
