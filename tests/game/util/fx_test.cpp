/*
 * Checks util::LoadFXFromOGG and util::FX playback under testsupport::ManualAudioTest. Its mix
 * advances the audio by hand and returns the mixed samples, and its events collect what was
 * played. Effects load whole from OGG, are named by their path after the fx folder, play at the
 * FXVolume setting, and overlap when played more than once.
 */
#include "game/util/fx.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "support/manual_audio.h"

namespace audio = platform::audio;

namespace {

using FXTest = testsupport::ManualAudioTest;

TEST_F(FXTest, LoadsWholeAndNamesByPath) {
  struct Case {
    const char* path;
    const char* name;
    std::size_t bytes;
  };
  // The name drops the folders through "fx/" and the .ogg extension. So demo/fx/beep.ogg is still
  // "beep", and a nested folder stays part of the name.
  for (Case c : {Case{"fx/beep.ogg", "beep", 176400}, Case{"demo/fx/beep.ogg", "beep", 176400},
                 Case{"fx/swallow/swallow_1.ogg", "swallow/swallow_1", 35280},
                 Case{"fx/mono.ogg", "mono", 35280}}) {
    auto fx = util::LoadFXFromOGG(c.path);
    ASSERT_TRUE(fx.has_value()) << c.path << ": " << fx.error().Text();
    EXPECT_EQ(fx->Name(), c.name);
    EXPECT_EQ(fx->Src()->size(), c.bytes) << c.path;
    EXPECT_EQ(fx->SampleRate(), 44100);
  }
}

TEST_F(FXTest, ErrorsComeBackUnchanged) {
  auto missing = util::LoadFXFromOGG("fx/nope.ogg");
  ASSERT_FALSE(missing.has_value());
  // A missing file is looked for under demo/, and the error keeps that full path and the NotExist
  // kind.
  EXPECT_EQ(missing.error().Text(), "open demo/fx/nope.ogg: file does not exist");
  EXPECT_TRUE(missing.error().Is(util::ErrorKind::NotExist));
  auto broken = util::LoadFXFromOGG("fx/broken.ogg");
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().Text(), "ogg: not a Vorbis stream");
}

TEST_F(FXTest, PlaysAtTheEffectVolumeAndOverlaps) {
  auto fx = util::LoadFXFromOGG("fx/beep.ogg");
  ASSERT_TRUE(fx.has_value());
  auto peak = [](const std::vector<std::int16_t>& v) {
    int p = 0;
    for (auto s : v) p = std::max(p, std::abs(int(s)));
    return p;
  };
  struct Case {
    int volume, copies, peak;
  };
  // Volume 10 peaks at 16384 and volume 5 at half of that. Two copies at 5 add back up to 16384,
  // and volume 0 is silent.
  for (Case c : {Case{10, 1, 16384}, Case{5, 1, 8192}, Case{5, 2, 16384}, Case{0, 2, 0}}) {
    game::settings::Current.FXVolume = c.volume;
    for (int i = 0; i < c.copies; ++i) fx->Play();
    EXPECT_NEAR(peak(mix(4410)), c.peak, 600) << c.volume << " x" << c.copies;
    // A long mix lets every copy end, so no player is left over for the next case.
    mix(44100);  // the effects end on their own
    EXPECT_EQ(audio::CurrentContext()->ActivePlayers(), 0);
  }
  // Each Play logs one event, 1 + 1 + 2 + 2 = 6 in all, and the first reads "fx beep".
  EXPECT_EQ(events.size(), 6u);
  EXPECT_EQ(events.front(), "fx beep");
}

TEST_F(FXTest, EmptyEffectIsSilent) {
  // A default FX holds no sound, so Play neither logs an event nor starts a player.
  util::FX none;
  none.Play();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(audio::CurrentContext()->ActivePlayers(), 0);
}

}  // namespace
