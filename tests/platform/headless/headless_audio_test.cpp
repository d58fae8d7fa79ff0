// The headless backend mixes sound into nothing, 1/30 s per update, so how
// long a sound lasts is counted in updates, not in wall-clock time.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/headless/headless.h"

namespace audio = platform::audio;

namespace {

// Starts a sound of `frames` frames on its first update.
class OneSound : public platform::Game {
 public:
  explicit OneSound(int frames) : frames_(frames) {}
  util::Status Update(const platform::InputSnapshot&) override {
    if (!player) {
      auto pcm = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(frames_) * 4, 0);
      player = *audio::CurrentContext()->NewPlayerFromBytes(pcm);
      player->Play();
    }
    return {};
  }
  void Draw(platform::Screen&) override {}
  std::pair<int, int> Layout(int w, int h) override { return {w, h}; }
  std::shared_ptr<audio::Player> player;

 private:
  int frames_;
};

TEST(HeadlessAudio, SoundsLastAsManyUpdatesAsTheyAreLong) {
  platform::headless::Backend backend;
  ASSERT_NE(audio::CurrentContext(), nullptr);
  EXPECT_EQ(audio::CurrentContext()->OutputKind(), audio::Context::Output::Manual);
  OneSound game(44100 / 2 - 100);  // just under half a second: ends in the 15th update
  platform::RawInput raw;
  for (int tick = 1; tick <= 15; ++tick) {
    ASSERT_TRUE(backend.Update(game, raw).has_value());
    EXPECT_EQ(game.player->IsPlaying(), tick < 15) << "tick " << tick;
  }
  EXPECT_EQ(audio::CurrentContext()->ActivePlayers(), 0);
}

}  // namespace
