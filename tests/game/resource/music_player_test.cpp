#include "game/resource/music_player.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/fx.h"
#include "lib/fs.h"
#include "support/manual_audio.h"

namespace resource = game::resource;
namespace audio = platform::audio;

namespace {

constexpr int kFramesPerTick = audio::kSampleRate / 30;

// What is played is mixed only when the test asks, tick by tick.
class MusicPlayerTest : public testsupport::ManualAudioTest {
 protected:
  void SetUp() override {
    ManualAudioTest::SetUp();
    game::settings::Current.MusicVolume = 10;
    game::settings::Current.FXVolume = 10;
    mp.LoopPointsOf = [this](const std::string& dir, const std::string& id) {
      auto it = loops.find(dir + "." + id);
      return it == loops.end() ? resource::LoopPoints{} : it->second;
    };
    mp.Update();  // takes the context, as the scene manager's first update does
  }
  void TearDown() override {
    (void)mp.Close();
    ManualAudioTest::TearDown();
  }

  // One tick: the player's update, then 1/30 s of sound.
  std::vector<std::int16_t> tick() {
    mp.Update();
    return mix(kFramesPerTick);
  }
  double volume() const { return mp.GetPlayer()->Volume(); }
  bool playing() const { return mp.GetPlayer() && mp.GetPlayer()->IsPlaying(); }

  resource::MusicPlayer mp;
  std::map<std::string, resource::LoopPoints> loops{{"test.tone", {1.0f, 2.0f}}};
};

// RMS of the left channel.
double rms(const std::vector<std::int16_t>& pcm) {
  double sum = 0;
  for (std::size_t i = 0; i < pcm.size(); i += 2) sum += double(pcm[i]) * pcm[i];
  return std::sqrt(sum / static_cast<double>(pcm.size() / 2));
}

TEST(LoopBytes, FromSecondsIn32BitFloat) {
  struct Case {
    float begin, end;
    std::int64_t intro, loop;
  };
  for (Case c : {
           Case{33.391f, 202.435f, 5'890'172, 29'819'360},  // night/coffee
           Case{0, 10, 0, 1'764'000},                       // the whole head loops
           Case{-1, 10, 0, 1'764'000},                      // an empty start field reads -1
           Case{0.00001f, 0.00003f, 0, 4},                  // 1.764 and 5.292 bytes: whole frames only
       }) {
    auto [intro, loop] = resource::LoopBytes(c.begin, c.end, 44100);
    EXPECT_EQ(intro, c.intro) << c.begin;
    EXPECT_EQ(loop, c.loop) << c.end;
    EXPECT_EQ(intro % 4, 0);
    EXPECT_EQ(loop % 4, 0);
  }
}

TEST_F(MusicPlayerTest, PlayStartsTheTrackAtSixtyPercentOfTheSetting) {
  EXPECT_EQ(mp.Current(), "");
  EXPECT_FALSE(mp.HasPlayer());
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  EXPECT_EQ(mp.Current(), "test.tone");
  EXPECT_TRUE(playing());
  EXPECT_DOUBLE_EQ(volume(), 0.6);
  EXPECT_EQ(events, std::vector<std::string>{"music play test.tone"});
  // It loops: five seconds of a three-second file with a loop at 1..2 s.
  for (int i = 0; i < 150; ++i) tick();
  EXPECT_TRUE(playing());
}

TEST_F(MusicPlayerTest, SameTrackTwiceChangesNothing) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  auto first = mp.GetPlayer();
  tick();
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  EXPECT_EQ(mp.GetPlayer(), first);
  EXPECT_TRUE(playing());
  EXPECT_EQ(events.size(), 1u);
}

// Once the music stops, by a stop or a fade-out, nothing is current: a scene
// that asks for the same track again (a story scene entered twice) hears it.
TEST_F(MusicPlayerTest, StoppedTrackPlaysAgain) {
  struct Case {
    const char* name;
    std::function<void()> stop;
  } cases[] = {
      {"close", [&] { ASSERT_TRUE(mp.Close().has_value()); }},
      {"fade-out finished",
       [&] {
         mp.FadeOut();
         for (int t = 0; t < 31; ++t) tick();
       }},
      {"fade-out half way",
       [&] {
         mp.FadeOut();
         for (int t = 0; t < 12; ++t) tick();
       }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(mp.Play("test", "tone").has_value()) << c.name;
    tick();
    c.stop();
    EXPECT_EQ(mp.Current(), "") << c.name;
    events.clear();
    ASSERT_TRUE(mp.Play("test", "tone").has_value()) << c.name;
    EXPECT_EQ(mp.Current(), "test.tone") << c.name;
    EXPECT_EQ(events, std::vector<std::string>{"music play test.tone"}) << c.name;
    tick();
    EXPECT_TRUE(playing()) << c.name;
    EXPECT_DOUBLE_EQ(volume(), 0.6) << c.name;
    ASSERT_TRUE(mp.Close().has_value());
  }
}

TEST_F(MusicPlayerTest, TrackWithoutLoopPlaysOnce) {
  ASSERT_TRUE(mp.Play("test", "short").has_value());  // 0.3 s, no loop points
  for (int i = 0; i < 9; ++i) tick();
  EXPECT_TRUE(playing());
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_FALSE(playing());
  EXPECT_EQ(rms(tick()), 0);
}

TEST_F(MusicPlayerTest, SwitchingClosesTheOldTrack) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  auto old = mp.GetPlayer();
  ASSERT_TRUE(mp.Play("test", "short").has_value());
  EXPECT_FALSE(old->IsPlaying());
  EXPECT_TRUE(playing());
  EXPECT_EQ(events, (std::vector<std::string>{"music play test.tone", "music play test.short"}));
}

TEST_F(MusicPlayerTest, FailedTrackIsRememberedAndNotRetried) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  auto old = mp.GetPlayer();
  struct Case {
    const char* id;
    bool notExist;
  };
  for (Case c : {Case{"broken", false}, Case{"missing", true}}) {
    auto st = mp.Play("test", c.id);
    ASSERT_FALSE(st.has_value()) << c.id;
    EXPECT_EQ(st.error().Is(util::ErrorKind::NotExist), c.notExist) << st.error().Text();
    EXPECT_EQ(mp.Current(), std::string("test.") + c.id);
    EXPECT_FALSE(old->IsPlaying());  // the previous track was closed first
    EXPECT_TRUE(mp.Play("test", c.id).has_value());  // asked again: nothing happens
  }
  EXPECT_EQ(mp.Play("test", "missing").has_value(), true);
  auto st = mp.Play("test", "broken");
  ASSERT_FALSE(st.has_value());
  EXPECT_TRUE(st.error().Text().starts_with("mp3: ")) << st.error().Text();
  tick();  // the closed player is still there; updating it is harmless
}

TEST_F(MusicPlayerTest, DuckRampsDownHoldsAndComesBack) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  for (int round = 0; round < 2; ++round) {  // a second duck after the first ducks the same way
    SCOPED_TRACE(round);
    mp.Mute(90);
    std::map<int, double> want{{1, 0.56}, {14, 0.04}, {15, 0}, {74, 0}, {75, 0}, {89, 0.56}, {90, 0.6}, {91, 0.6}};
    for (int t = 1; t <= 91; ++t) {
      tick();
      if (auto it = want.find(t); it != want.end()) {
        EXPECT_NEAR(volume(), it->second, 1e-9) << "tick " << t;
      }
      if (t >= 15 && t < 75) {
        EXPECT_EQ(volume(), 0) << "tick " << t;
      }
    }
  }
  EXPECT_TRUE(playing());
}

TEST_F(MusicPlayerTest, ShortDuckEndsOnItsLastTick) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  mp.Mute(10);  // shorter than both ramps: it only ramps down, then comes back
  for (int t = 1; t < 10; ++t) {
    tick();
    EXPECT_NEAR(volume(), 0.6 * (1 - t / 15.0), 1e-9) << t;
  }
  tick();
  EXPECT_DOUBLE_EQ(volume(), 0.6);
}

// Carried out in order, once: a duck while no track plays is dropped, one
// after the track ducks it.
TEST_F(MusicPlayerTest, RequestsAreCarriedOutInOrderOnce) {
  resource::SoundRequests r;
  r.Duck(90);
  r.CarryOut(mp);
  r.Play("test", "tone");
  r.CarryOut(mp);
  EXPECT_TRUE(r.Pending().empty());
  EXPECT_EQ(mp.Current(), "test.tone");
  tick();
  EXPECT_DOUBLE_EQ(volume(), 0.6);
  r.Duck(90);
  r.CarryOut(mp);
  for (int t = 1; t <= 15; ++t) tick();
  EXPECT_EQ(volume(), 0);
  r.Stop();
  r.CarryOut(mp);
  EXPECT_FALSE(playing());
  r.CarryOut(mp);  // nothing left to do
  EXPECT_FALSE(playing());
}

TEST_F(MusicPlayerTest, FadeOutLastsThirtyTicksThenCloses) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  mp.FadeOut();
  for (int t = 1; t <= 30; ++t) {
    EXPECT_TRUE(playing()) << t;
    tick();
    EXPECT_NEAR(volume(), 0.6 * (1 - (t - 1) / 30.0), 1e-9) << t;
  }
  EXPECT_FALSE(playing());
  EXPECT_TRUE(mp.HasPlayer());
  tick();  // and nothing more happens
  EXPECT_FALSE(playing());
  EXPECT_EQ(events, (std::vector<std::string>{"music play test.tone", "music fadeout"}));
}

TEST_F(MusicPlayerTest, PlayDuringFadeStartsTheNewTrackAtFullVolume) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  auto old = mp.GetPlayer();
  mp.FadeOut();
  for (int t = 0; t < 12; ++t) tick();
  ASSERT_TRUE(mp.Play("test", "short").has_value());
  EXPECT_FALSE(old->IsPlaying());
  EXPECT_DOUBLE_EQ(volume(), 0.6);
  tick();
  EXPECT_DOUBLE_EQ(volume(), 0.6);
  EXPECT_TRUE(playing());
  for (int t = 0; t < 5; ++t) tick();  // past the old fade's 30 ticks: still playing
  EXPECT_TRUE(playing());
}

TEST_F(MusicPlayerTest, DuckAndFadeMultiply) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  mp.Mute(90);
  mp.FadeOut();
  tick();
  EXPECT_NEAR(volume(), 0.6 * (14 / 15.0) * 1.0, 1e-9);
  tick();
  EXPECT_NEAR(volume(), 0.6 * (13 / 15.0) * (29 / 30.0), 1e-9);
}

TEST_F(MusicPlayerTest, VolumeFollowsTheSettings) {
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  for (int v : {0, 5, 10}) {
    game::settings::Current.MusicVolume = v;
    tick();
    EXPECT_NEAR(volume(), v / 10.0 * 0.6, 1e-9);
  }
  game::settings::Current.MusicVolume = 0;
  tick();  // the mixer glides to the new gain over one buffer
  for (int t = 0; t < 40; ++t) EXPECT_EQ(rms(tick()), 0);
  EXPECT_TRUE(playing());  // silent, but going on
}

TEST_F(MusicPlayerTest, CloseStopsOnlyAPlayingTrack) {
  EXPECT_TRUE(mp.Close().has_value());  // nothing to close
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  EXPECT_TRUE(mp.Close().has_value());
  EXPECT_FALSE(playing());
  EXPECT_TRUE(mp.Close().has_value());
  EXPECT_EQ(events, (std::vector<std::string>{"music play test.tone", "music stop"}));
}

TEST_F(MusicPlayerTest, NoTrackNoUpdateWork) {
  mp.Mute(90);
  mp.FadeOut();
  for (int t = 0; t < 40; ++t) tick();  // no player: neither duck nor fade advances
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  tick();
  EXPECT_NEAR(volume(), 0.56, 1e-9);  // the duck starts now; the fade was cleared by Play
}

TEST_F(MusicPlayerTest, MusicAndOverlappingEffectsMix) {
  // Music at full setting (gain 0.6) and two copies of a 1 s effect at effect
  // volume 5, started together: they add up to the effect's full level.
  drain();
  game::settings::Current.FXVolume = 5;
  ASSERT_TRUE(mp.Play("test", "tone").has_value());
  auto beep = util::LoadFXFromOGG("fx/beep.ogg");
  ASSERT_TRUE(beep.has_value());
  const double tone = 16384 / std::sqrt(2.0);  // both fixtures are sines at half scale
  std::vector<std::int16_t> before, during, after;
  for (int t = 0; t < 10; ++t) tick();
  for (int t = 0; t < 10; ++t) {
    auto out = tick();
    before.insert(before.end(), out.begin(), out.end());
  }
  beep->Play();
  beep->Play();
  EXPECT_EQ(audio::CurrentContext()->ActivePlayers(), 3);
  for (int t = 0; t < 30; ++t) {
    auto out = tick();
    if (t >= 5 && t < 25) during.insert(during.end(), out.begin(), out.end());
  }
  for (int t = 0; t < 20; ++t) {
    auto out = tick();
    if (t >= 5) after.insert(after.end(), out.begin(), out.end());
  }
  EXPECT_NEAR(rms(before), 0.6 * tone, 0.03 * tone);
  // 440 Hz and 1 kHz are uncorrelated: their powers add.
  EXPECT_NEAR(rms(during), std::hypot(0.6 * tone, 1.0 * tone), 0.03 * tone);
  EXPECT_NEAR(rms(after), 0.6 * tone, 0.03 * tone);
  EXPECT_EQ(audio::CurrentContext()->ActivePlayers(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"music play test.tone", "fx beep", "fx beep"}));
}

TEST_F(MusicPlayerTest, LoopPointsComeFromTheMusicTable) {
  resource::MusicPlayer table;  // the real lookup, over a table of one row
  ASSERT_TRUE(resource::Load("en").has_value());
  auto tone = table.LoopPointsOf("test", "tone");
  EXPECT_EQ(tone.LoopBeginsAt, 1.0f);
  EXPECT_EQ(tone.LoopEndsAt, 2.0f);
  EXPECT_EQ(table.LoopPointsOf("test", "short").LoopEndsAt, 0.0f);
  ASSERT_TRUE(table.Play("test", "tone").has_value());
  for (int t = 0; t < 150; ++t) mix(kFramesPerTick);  // five seconds of a three-second track
  EXPECT_TRUE(table.GetPlayer()->IsPlaying());
  (void)table.Close();
  resource::Reset();
}

// Every track of the shipped music table opens with our decoder and is at
// least as long as its loop end (else it would loop early, at its real end).
TEST(ShippedMusic, EveryTrackOpensAndHoldsItsLoop) {
  ASSERT_TRUE(resource::Load("en").has_value());
  std::string table(*lib::ReadFile("data/musics.csv"));
  std::size_t at = table.find('\n') + 1, tracks = 0;
  while (at < table.size()) {
    std::string line = table.substr(at, table.find('\n', at) - at);
    at += line.size() + 1;
    auto c1 = line.find(','), c2 = line.find(',', c1 + 1);
    if (line.empty() || line[0] == '#' || c2 == std::string::npos) continue;
    std::string dir = line.substr(0, c1), id = line.substr(c1 + 1, c2 - c1 - 1);
    SCOPED_TRACE(dir + "." + id);
    auto stream = resource::LoadStreamFromMP3(dir, id);
    ASSERT_TRUE(stream.has_value()) << stream.error().Text();
    std::vector<std::uint8_t> buf(1 << 16);
    std::int64_t length = 0;
    for (;;) {
      auto n = (*stream)->Read(buf.data(), buf.size());
      ASSERT_TRUE(n.has_value());
      if (*n == 0) break;
      length += static_cast<std::int64_t>(*n);
    }
    auto info = resource::Music(dir, id);
    auto [intro, loop] = resource::LoopBytes(info.LoopBeginsAt, info.LoopEndsAt, 44100);
    if (info.LoopEndsAt > 0) {
      EXPECT_GT(loop, 0);
      EXPECT_LE(intro + loop, length);
    }
    ++tracks;
  }
  EXPECT_GT(tracks, 0u);
  resource::Reset();
}

// After a replayed history only the last music request counts; ducks stay,
// in their order.
TEST(SoundRequests, KeepLastMusicDropsTheTracksOnTheWay) {
  using Kind = resource::SoundRequest::Kind;
  const resource::SoundRequest a{Kind::Play, "test", "a", 0}, b{Kind::Play, "test", "b", 0}, stop{Kind::Stop, "", "", 0},
      fade{Kind::FadeOut, "", "", 0}, duck{Kind::Duck, "", "", 90};
  struct Case {
    const char* name;
    std::vector<resource::SoundRequest> asked, kept;
  };
  for (const auto& c : std::vector<Case>{
           {"nothing", {}, {}},
           {"ducks only", {duck, duck}, {duck, duck}},
           {"tracks, then a stop", {a, b, stop}, {stop}},
           {"a fade, then a track", {a, fade, b}, {b}},
           {"ducks around the tracks", {duck, a, duck, b}, {duck, duck, b}},
       }) {
    SCOPED_TRACE(c.name);
    resource::SoundRequests r;
    for (const auto& q : c.asked) {
      switch (q.What) {
        case Kind::Play: r.Play(q.Directory, q.ID); break;
        case Kind::Stop: r.Stop(); break;
        case Kind::FadeOut: r.FadeOut(); break;
        case Kind::Duck: r.Duck(q.Ticks); break;
      }
    }
    r.KeepLastMusic();
    EXPECT_EQ(r.Pending(), c.kept);
  }
}

}  // namespace
