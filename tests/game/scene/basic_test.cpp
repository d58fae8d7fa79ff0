// The story scene inside the scene flow: silence on entry, leaving through
// GoTo then Save on the update the fade-out ends.
#include "game/scene/basic.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/resource/music_player.h"
#include "game/resource/resource.h"
#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/events.h"
#include "platform/input.h"
#include "support/assets.h"
#include "support/input.h"
#include "support/png_writer.h"
#include "support/support.h"

namespace fs = std::filesystem;

// The basic scene is entered after a track is already playing, then driven through its script
// until it leaves; events are captured through the listener to see what entering does to the
// music.
TEST(BasicScene, StartsSilentAndLeavesWithTheNextSceneRecorded) {
  platform::InputSnapshot in;
  testsupport::MountedDir dir;
  dir.MinimalDemo("en");
  dir.Text("scripts/prod/en/basic/chapter9.csv", "center,Chapter 9\nknow,rin\nchapter,9\ngoto,basic,next\n");
  dir.Text("scripts/prod/en/basic/next.csv", "rin,Hello\n");
  dir.StoryDrawerAssets();
  game::settings::Current = {false, "en", 0, 0, "1280x720", "1280x720"};
  game::resource::Reset();
  std::vector<std::string> events;
  platform::SetEventListener([&](const std::string& e) { events.push_back(e); });

  // The tone is copied in so that Music.Play below has a real track to start, and so leaving it
  // playing can be told apart from stopping it.
  dir.Copy(fs::path(YORIE_SOURCE_DIR) / "tests/fixtures/audio/demo/musics/test/tone.mp3", "musics/test/tone.mp3");
  game::scene::Game g;
  g.SceneManager = std::make_unique<game::scene::SceneManager>();
  ASSERT_TRUE(g.SceneManager->Music.Play("test", "tone"));
  // Events from starting the track are dropped, so the comparison below holds only what the first
  // update of the basic scene raised.
  events.clear();
  g.SceneManager->GoTo("basic", "chapter9");
  // The GoTo takes effect on this update. Entering the basic scene stops the music, and that is
  // the only event it raises.
  ASSERT_TRUE(g.Update(in));
  EXPECT_EQ(events, (std::vector<std::string>{"music stop"}));
  auto* scene = dynamic_cast<game::scene::Basic*>(g.SceneManager->Current());
  ASSERT_TRUE(scene);
  // After its first update the scene is still fading in.
  EXPECT_EQ(scene->State().FadeTick.phase, util::FadePhase::In);

  in = testsupport::Release(0, 0);
  ASSERT_TRUE(g.Update(in));  // runs know, chapter and goto: the fade-out starts
  in = {};
  // Updates are counted until the ID changes. The cap of 100 makes a scene that never leaves fail
  // the count instead of looping forever. The 30 updates are the fade-out started by the goto
  // line.
  int updates = 0;
  while (g.SceneManager->CurrentID() == "chapter9" && updates < 100) {
    ASSERT_TRUE(g.Update(in));
    ++updates;
  }
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(g.SceneManager->CurrentName(), "basic");
  EXPECT_EQ(g.SceneManager->CurrentID(), "next");
  // Recorded on the same update as the switch.
  const auto& data = g.SceneManager->SaveData;
  // Progress comes from the goto line's arguments, basic and next.
  EXPECT_EQ(data.Progress, (game::savedata::Progress{"basic", "next"}));
  // The chapter line's argument is kept as the string "9", not a number.
  EXPECT_EQ(data.Chapter, "9");
  ASSERT_TRUE(data.KnownCharacters);
  // The know line appended rin to the known characters.
  EXPECT_EQ(data.KnownCharacters->back(), "rin");
  ASSERT_TRUE(data.Backlog);
  EXPECT_TRUE(data.Backlog->empty());

  // The listener captures the local events vector by reference, so it is cleared before that
  // vector goes away. Resources are reset so later tests start fresh.
  platform::SetEventListener(nullptr);
  game::resource::Reset();
}
