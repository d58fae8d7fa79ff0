// The shipped night 1 and its misc script, played by the night state alone in
// every language: once answering well at the right moment up to the goto to
// the demo end, once answering wrongly twice in one kind up to the game over
// and its retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/layout/night/night.h"
#include "game/resource/music_player.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/state/night/night.h"
#include "game/util/random.h"
#include "lib/fs.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/input.h"

using game::state::DeathStatus;
using game::state::WhisperStatus;

namespace {

enum class Player { Good, Wrong };

class NightDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::audio::NewManualContext(platform::audio::kSampleRate); }
  void SetUp() override {
    lib::MountDirectory("");
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Resolution = "1920x1080";
    // The replies drift at random and a click takes the topmost one under
    // it: the player's aim depends on the seed.
    util::SeedRandom(1);
    platform::SetEventListener([this](const std::string& e) {
      if (e.starts_with("music")) music.push_back(e);
    });
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
    game::resource::Reset();
  }

  // The reply the player clicks for the current line, or -1 for none. Only
  // the first three replies have a place to be clicked.
  static int choose(const game::state::Night& s, Player player) {
    const auto& sc = s.Scripter;
    const int n = static_cast<int>(std::min(sc.Candidates.size(), s.CandidatePositions.size()));
    auto first = [&](bool allowed) {
      for (int i = 0; i < n; ++i)
        if (sc.Candidates[static_cast<std::size_t>(i)].IsAllowed == allowed) return i;
      return -1;
    };
    if (player == Player::Wrong) {
      if (int i = first(false); i >= 0) return i;
      return sc.IsQuestion ? first(true) : -1;
    }
    // A question needs an answer; remarks get one unless it would be the
    // third in a row.
    if (sc.IsQuestion || sc.AnswerCount < 2) return first(true);
    return -1;
  }

  // Plays until the night leaves or the game over shows; the updates taken.
  int play(game::state::Night& s, game::savedata::Data& data, Player player) {
    for (int u = 1; u <= 20000; ++u) {
      platform::InputSnapshot in;
      if (u == 2) {
        in = testsupport::ReleaseUnits(100, 300);  // the card's background
      } else if (!s.IsIntro && s.Whisper.Status == WhisperStatus::FullyVisible && s.Answer.ID.empty()) {
        if (int i = choose(s, player); i >= 0) {
          const auto& p = s.CandidatePositions[static_cast<std::size_t>(i)];
          in = testsupport::ReleaseUnits(p.Cx, p.Cy);
        }
      }
      if (auto st = s.Load(data); !st) {
        ADD_FAILURE() << st.error().Text();
        return -1;
      }
      if (auto up = s.Update(testsupport::FrameOf(in)); !up) {
        ADD_FAILURE() << up.error().Text();
        return -1;
      }
      s.Sound.CarryOut(musicPlayer);
      s.Save(data);
      if (s.Destination || s.Death.Status == DeathStatus::GameOver) return u;
    }
    ADD_FAILURE() << "the night never ended";
    return -1;
  }

  game::resource::MusicPlayer musicPlayer;
  std::vector<std::string> music;
};

}  // namespace

TEST_F(NightDemoTest, ShippedNightOneInEveryLanguage) {
  platform::InputSnapshot in;
  for (std::string lang : {"en", "ja", "zh-cn", "zh-tw"}) {
    SCOPED_TRACE(lang);
    game::settings::Current.Lang = lang;
    ASSERT_TRUE(game::resource::Load(lang));
    game::savedata::Data start;
    start.Progress = {"night", "1"};
    {
      SCOPED_TRACE("answering well");
      musicPlayer = game::resource::MusicPlayer{};
      music.clear();
      auto data = start;
      game::state::Night s;
      int updates = play(s, data, Player::Good);
      ASSERT_GT(updates, 0);
      ASSERT_TRUE(s.Destination);
      EXPECT_EQ(s.Destination->SceneName, "demoend");
      EXPECT_TRUE(data.Scolds.empty());
      EXPECT_EQ(s.Death.Status, DeathStatus::Alive);
      EXPECT_FALSE(s.Scripter.PlayingMisc());
      // Every label branch taken was a right reply's; the backlog holds the
      // main page only.
      for (const auto& key : *data.Backlog) EXPECT_TRUE(key.starts_with("main-")) << key;
      // Skit 5 stops the music with a bare "play".
      EXPECT_EQ(music,
                (std::vector<std::string>{"music play night.coffee", "music stop", "music play night.lullaby"}));
    }
    {
      SCOPED_TRACE("answering wrongly twice");
      auto data = start;
      game::state::Night s;
      int updates = play(s, data, Player::Wrong);
      ASSERT_GT(updates, 0);
      EXPECT_FALSE(s.Destination);
      EXPECT_EQ(s.Death.Status, DeathStatus::GameOver);
      EXPECT_EQ(s.Death.Reason, game::scripter::ScoldKind::WrongAnswer);
      EXPECT_EQ(data.Scolds, (game::savedata::Scolds{{{"wrong_answer", 1}}}));
      EXPECT_NE(std::find(data.Backlog->begin(), data.Backlog->end(), "misc-0"), data.Backlog->end());
      // The retry button.
      in = testsupport::Release(game::layout::night::kRetryButton);
      ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
      EXPECT_TRUE(s.ShouldReset);
    }
  }
}
