#include "platform/audio.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "lib/fs.h"
#include "support/support.h"

namespace audio = platform::audio;

namespace {

using Bytes = std::vector<std::uint8_t>;

class AudioFixtures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lib::MountDirectory(YORIE_SOURCE_DIR "/tests/fixtures/audio"); }
  static void TearDownTestSuite() { lib::MountDirectory(""); }

  static std::span<const std::uint8_t> file(const char* path) {
    auto b = lib::ReadBytes(path);
    EXPECT_TRUE(b.has_value()) << path;
    return b ? *b : std::span<const std::uint8_t>{};
  }
};

// Frame i holds the sample pair (i, -i): any jump in position shows.
audio::PCM counting(int frames) {
  auto out = std::make_shared<Bytes>();
  for (int i = 0; i < frames; ++i) {
    auto l = static_cast<std::uint16_t>(i), r = static_cast<std::uint16_t>(-i);
    out->insert(out->end(), {std::uint8_t(l), std::uint8_t(l >> 8), std::uint8_t(r), std::uint8_t(r >> 8)});
  }
  return out;
}

audio::PCM constant(int frames, std::int16_t left, std::int16_t right) {
  auto out = std::make_shared<Bytes>();
  auto l = static_cast<std::uint16_t>(left), r = static_cast<std::uint16_t>(right);
  for (int i = 0; i < frames; ++i)
    out->insert(out->end(), {std::uint8_t(l), std::uint8_t(l >> 8), std::uint8_t(r), std::uint8_t(r >> 8)});
  return out;
}

int frameAt(const Bytes& b, std::size_t frame) {
  std::size_t at = frame * audio::kBytesPerFrame;
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

// Pulls n bytes in uneven pieces, as a mixer asking for odd buffer sizes would.
Bytes pull(audio::Stream& s, std::size_t n) {
  Bytes out(n);
  std::size_t got = 0, piece = 1;
  while (got < n) {
    auto r = s.Read(out.data() + got, std::min(piece, n - got));
    EXPECT_TRUE(r.has_value());
    if (!r || *r == 0) break;
    got += *r;
    piece = piece * 3 % 4099 + 1;
  }
  out.resize(got);
  return out;
}

// Largest sample difference between a and b from frame `from` of b on.
int maxDifference(const Bytes& a, const Bytes& b, std::size_t from) {
  int worst = 0;
  for (std::size_t i = 0; i + 1 < a.size() && from * 4 + i + 1 < b.size(); i += 2) {
    int x = static_cast<std::int16_t>(a[i] | a[i + 1] << 8);
    int y = static_cast<std::int16_t>(b[from * 4 + i] | b[from * 4 + i + 1] << 8);
    worst = std::max(worst, std::abs(x - y));
  }
  return worst;
}

Bytes readAll(audio::Stream& s) {
  Bytes out, buf(65536);
  for (;;) {
    auto r = s.Read(buf.data(), buf.size());
    EXPECT_TRUE(r.has_value());
    if (!r || *r == 0) return out;
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(*r));
  }
}

std::vector<std::int16_t> mix(audio::Context& ctx, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  ctx.Mix(out.data(), frames);
  return out;
}

// ------------------------------------------------------------ decoders

TEST_F(AudioFixtures, DecodesOggWholeAsStereo) {
  struct Case {
    const char* path;
    std::size_t frames;
    bool sameSides;
  };
  for (Case c : {Case{"fx/beep.ogg", 44100, true}, Case{"fx/mono.ogg", 8820, true},
                 Case{"fx/swallow/swallow_1.ogg", 8820, true}}) {
    SCOPED_TRACE(c.path);
    auto pcm = audio::DecodeOGG(file(c.path));
    ASSERT_TRUE(pcm.has_value()) << pcm.error().Text();
    EXPECT_EQ(pcm->sampleRate, 44100);
    EXPECT_EQ(pcm->bytes.size(), c.frames * audio::kBytesPerFrame);
    // The tone is really there, on both sides.
    int peakL = 0, peakR = 0;
    for (std::size_t i = 0; i + 4 <= pcm->bytes.size(); i += 4) {
      peakL = std::max(peakL, std::abs(int(std::int16_t(pcm->bytes[i] | pcm->bytes[i + 1] << 8))));
      peakR = std::max(peakR, std::abs(int(std::int16_t(pcm->bytes[i + 2] | pcm->bytes[i + 3] << 8))));
    }
    EXPECT_NEAR(peakL, 16384, 2000);
    EXPECT_NEAR(peakR, 16384, 2000);
  }
}

TEST_F(AudioFixtures, RejectsWhatIsNotAudio) {
  auto ogg = audio::DecodeOGG(file("fx/broken.ogg"));
  ASSERT_FALSE(ogg.has_value());
  EXPECT_TRUE(ogg.error().Text().starts_with("ogg: ")) << ogg.error().Text();
  EXPECT_FALSE(audio::DecodeOGG({}).has_value());
  // Effects are Vorbis; an MP3 handed to the Vorbis decoder is refused, and the other way round.
  EXPECT_FALSE(audio::DecodeOGG(file("musics/test/tone.mp3")).has_value());

  for (const char* path : {"musics/test/broken.mp3", "fx/beep.ogg"}) {
    auto mp3 = audio::NewMP3Stream(file(path));
    ASSERT_FALSE(mp3.has_value()) << path;
    EXPECT_TRUE(mp3.error().Text().starts_with("mp3: ")) << mp3.error().Text();
  }
  EXPECT_FALSE(audio::NewMP3Stream({}).has_value());
}

TEST_F(AudioFixtures, StreamsMp3Gapless) {
  auto s = audio::NewMP3Stream(file("musics/test/tone.mp3"));
  ASSERT_TRUE(s.has_value()) << s.error().Text();
  Bytes all = readAll(**s);
  // Gapless: exactly the 3 s that were encoded, no encoder padding.
  EXPECT_EQ(all.size(), 3u * 44100 * audio::kBytesPerFrame);
  // Left 440 Hz and right 660 Hz stay on their sides: count sign changes.
  int crossL = 0, crossR = 0;
  for (std::size_t f = 1; f < all.size() / 4; ++f) {
    crossL += (frameAt(all, f - 1) < 0) != (frameAt(all, f) < 0);
    int r0 = static_cast<std::int16_t>(all[(f - 1) * 4 + 2] | all[(f - 1) * 4 + 3] << 8);
    int r1 = static_cast<std::int16_t>(all[f * 4 + 2] | all[f * 4 + 3] << 8);
    crossR += (r0 < 0) != (r1 < 0);
  }
  EXPECT_NEAR(crossL, 2 * 440 * 3, 20);
  EXPECT_NEAR(crossR, 2 * 660 * 3, 20);
  // A seek lands on the very sample a straight decode gives there (the
  // decoder may round a sample one step differently after a seek).
  for (std::size_t at : {0, 12345, 33391, 100000}) {
    ASSERT_TRUE((*s)->Seek(static_cast<std::int64_t>(at) * 4).has_value());
    Bytes again = pull(**s, 4000 * 4);
    EXPECT_LE(maxDifference(again, all, at), 1) << at;
  }
}

// ------------------------------------------------------------ the loop

TEST(InfiniteLoop, SeamIsSampleExact) {
  const int intro = 10, loop = 20;
  auto s = audio::NewInfiniteLoop(audio::NewBytesStream(counting(100)), intro * 4, loop * 4);
  Bytes out = pull(*s, 200 * 4);
  ASSERT_EQ(out.size(), 200u * 4);
  for (int f = 0; f < 200; ++f) {
    int want = f < intro + loop ? f : intro + (f - intro) % loop;
    ASSERT_EQ(frameAt(out, f), want) << "frame " << f;
    int right = static_cast<std::int16_t>(out[f * 4 + 2] | out[f * 4 + 3] << 8);
    ASSERT_EQ(right, -want) << "frame " << f;
  }
}

TEST(InfiniteLoop, LengthsAreWholeFrames) {
  // 41 and 83 bytes are 10 and 20 frames once rounded down.
  auto s = audio::NewInfiniteLoop(audio::NewBytesStream(counting(100)), 41, 83);
  Bytes out = pull(*s, 40 * 4);
  EXPECT_EQ(frameAt(out, 29), 29);
  EXPECT_EQ(frameAt(out, 30), 10);
}

TEST(InfiniteLoop, SourceShorterThanItsLoopLoopsAtItsEnd) {
  // Loop points past the end of the track: the track's end closes the loop.
  auto s = audio::NewInfiniteLoop(audio::NewBytesStream(counting(50)), 10 * 4, 1000 * 4);
  Bytes out = pull(*s, 130 * 4);
  ASSERT_EQ(out.size(), 130u * 4);
  EXPECT_EQ(frameAt(out, 49), 49);
  EXPECT_EQ(frameAt(out, 50), 10);
  EXPECT_EQ(frameAt(out, 90), 10);
  // Nothing after the intro: it plays to the end once instead of spinning.
  auto once = audio::NewInfiniteLoop(audio::NewBytesStream(counting(50)), 60 * 4, 10 * 4);
  EXPECT_EQ(readAll(*once).size(), 50u * 4);
}

TEST(InfiniteLoop, NoLoopPlaysOnce) {
  for (std::int64_t loop : {0, -40, 3}) {
    auto s = audio::NewInfiniteLoop(audio::NewBytesStream(counting(50)), 40, loop);
    EXPECT_EQ(readAll(*s).size(), 50u * 4) << loop;
  }
  // A negative intro counts as none: the whole head loops.
  auto s = audio::NewInfiniteLoop(audio::NewBytesStream(counting(50)), -400, 20 * 4);
  Bytes out = pull(*s, 45 * 4);
  EXPECT_EQ(frameAt(out, 20), 0);
  EXPECT_EQ(frameAt(out, 44), 4);
}

TEST_F(AudioFixtures, Mp3LoopSeamIsSampleExact) {
  // The byte after intro + loop is the byte at intro, through the real decoder.
  auto plain = audio::NewMP3Stream(file("musics/test/tone.mp3"));
  ASSERT_TRUE(plain.has_value());
  Bytes straight = readAll(**plain);
  const std::int64_t intro = 33391 * 4, loop = 66000 * 4;  // not on MP3 frame boundaries
  auto src = audio::NewMP3Stream(file("musics/test/tone.mp3"));
  ASSERT_TRUE(src.has_value());
  auto looped = audio::NewInfiniteLoop(std::move(*src), intro, loop);
  Bytes out = pull(*looped, static_cast<std::size_t>(intro + 3 * loop));
  ASSERT_EQ(out.size(), static_cast<std::size_t>(intro + 3 * loop));
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + intro, straight.begin()));
  // Every pass of the loop is the same bytes, so the seam repeats the
  // loop's first samples exactly ...
  for (int pass = 1; pass < 3; ++pass) {
    auto first = out.begin() + intro, again = first + pass * loop;
    ASSERT_TRUE(std::equal(first, first + loop, again)) << "pass " << pass;
  }
  // ... and they are the track's own samples at that place.
  Bytes pass0(out.begin() + intro, out.begin() + intro + loop);
  EXPECT_LE(maxDifference(pass0, straight, static_cast<std::size_t>(intro / 4)), 1);
}

// ------------------------------------------------------------ skipping

// Skip counts what Read would give, in the same pieces, to the same end.
std::size_t skipAll(audio::Stream& s, std::size_t piece) {
  std::size_t total = 0;
  for (;;) {
    auto r = s.Skip(piece);
    EXPECT_TRUE(r.has_value());
    if (!r || *r == 0) return total;
    total += *r;
  }
}

TEST_F(AudioFixtures, SkipEndsWhereReadEnds) {
  // The fixture and every shipped track: the scanned length is the decoded one.
  lib::MountDirectory("");
  std::vector<std::string> shipped;
  auto dirs = lib::ReadDir("musics");
  ASSERT_TRUE(dirs.has_value());
  for (const auto& dir : *dirs) {
    auto files = lib::Glob("musics/" + dir.name + "/*.mp3");
    if (files) shipped.insert(shipped.end(), files->begin(), files->end());
  }
  for (const auto& path : shipped) {
    auto bytes = lib::ReadBytes(path);
    ASSERT_TRUE(bytes.has_value()) << path;
    auto s = audio::NewMP3Stream(*bytes);
    ASSERT_TRUE(s.has_value()) << path;
    std::size_t read = readAll(**s).size();
    auto again = audio::NewMP3Stream(*bytes);
    EXPECT_EQ(skipAll(**again, 1470 * 4), read) << path;
  }
  EXPECT_GE(shipped.size(), 10u);
  SetUpTestSuite();
  auto a = audio::NewMP3Stream(file("musics/test/tone.mp3"));
  auto b = audio::NewMP3Stream(file("musics/test/tone.mp3"));
  ASSERT_TRUE(a.has_value() && b.has_value());
  Bytes all = readAll(**a);
  // Skipping part of it, then reading, gives the rest of the track.
  ASSERT_EQ(*(*b)->Skip(12345 * 4), 12345u * 4);
  Bytes rest = readAll(**b);
  EXPECT_EQ(rest.size(), all.size() - 12345 * 4);
  EXPECT_LE(maxDifference(rest, all, 12345), 1);
  EXPECT_EQ(*(*b)->Skip(4), 0u);
}

TEST(InfiniteLoop, SkipFollowsTheLoop) {
  // Over bytes (and a source shorter than its loop points): skipping k bytes
  // then reading gives what reading all the way gives after k bytes.
  for (auto [frames, intro, loop] : {std::tuple{100, 10, 20}, {50, 10, 1000}, {50, 60, 10}}) {
    auto read = audio::NewInfiniteLoop(audio::NewBytesStream(counting(frames)), intro * 4, loop * 4);
    Bytes whole = pull(*read, 300 * 4);
    for (std::size_t k : {0, 7, 40, 123, 170}) {
      auto s = audio::NewInfiniteLoop(audio::NewBytesStream(counting(frames)), intro * 4, loop * 4);
      std::size_t skipped = *s->Skip(k * 4);
      EXPECT_EQ(skipped, std::min(k * 4, whole.size())) << frames << " " << k;
      Bytes after = pull(*s, 300 * 4 - skipped);
      EXPECT_TRUE(std::equal(after.begin(), after.end(), whole.begin() + static_cast<long>(skipped)))
          << frames << " " << k;
      EXPECT_EQ(skipped + after.size(), whole.size()) << frames << " " << k;
    }
  }
}

TEST(Mixer, AdvanceEndsSoundsWhereMixEndsThem) {
  audio::Context mixed(44100, audio::Context::Output::Manual), advanced(44100, audio::Context::Output::Manual);
  std::vector<std::shared_ptr<audio::Player>> a, b;
  for (int frames : {100, 1470, 1471, 5000}) {
    a.push_back(*mixed.NewPlayerFromBytes(constant(frames, 1, 1)));
    b.push_back(*advanced.NewPlayerFromBytes(constant(frames, 1, 1)));
  }
  auto looped = [] { return audio::NewInfiniteLoop(audio::NewBytesStream(counting(300)), 40, 400); };
  a.push_back(*mixed.NewPlayer(looped()));
  b.push_back(*advanced.NewPlayer(looped()));
  for (std::size_t i = 0; i < a.size(); ++i) a[i]->Play(), b[i]->Play();
  for (int update = 1; update <= 6; ++update) {
    mix(mixed, 1470);
    advanced.Advance(1470);
    for (std::size_t i = 0; i < a.size(); ++i)
      EXPECT_EQ(a[i]->IsPlaying(), b[i]->IsPlaying()) << "update " << update << " sound " << i;
    EXPECT_EQ(mixed.ActivePlayers(), advanced.ActivePlayers()) << "update " << update;
  }
  EXPECT_EQ(advanced.ActivePlayers(), 1);  // the loop plays on
}

// ------------------------------------------------------------ the mixer

TEST(Mixer, SumsPlayersAtTheirVolumes) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  auto music = *ctx.NewPlayerFromBytes(constant(44100, 10000, -10000));
  music->SetVolume(0.6);
  music->Play();
  auto out = mix(ctx, 100);
  EXPECT_EQ(out[0], 6000);
  EXPECT_EQ(out[1], -6000);
  EXPECT_EQ(out[199], -6000);

  // Two copies of one effect overlap and add up.
  auto fx = constant(300, 8000, 8000);
  auto a = *ctx.NewPlayerFromBytes(fx), b = *ctx.NewPlayerFromBytes(fx);
  a->SetVolume(0.5);
  b->SetVolume(0.5);
  a->Play();
  b->Play();
  out = mix(ctx, 200);
  EXPECT_EQ(out[0], 6000 + 8000);
  EXPECT_EQ(out[1], -6000 + 8000);
  EXPECT_EQ(ctx.ActivePlayers(), 3);
  // The effects end after 300 frames; the music goes on alone.
  out = mix(ctx, 200);
  EXPECT_EQ(out[2 * 99], 14000);
  EXPECT_EQ(out[2 * 100], 6000);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(ctx.ActivePlayers(), 1);
}

TEST(Mixer, ClipsInsteadOfWrapping) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  std::vector<std::shared_ptr<audio::Player>> ps;
  for (int i = 0; i < 4; ++i) {
    ps.push_back(*ctx.NewPlayerFromBytes(constant(100, 20000, -20000)));
    ps.back()->Play();
  }
  auto out = mix(ctx, 10);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
}

TEST(Mixer, VolumeChangesGlideOverOneBuffer) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  auto p = *ctx.NewPlayerFromBytes(constant(10000, 10000, 10000));
  p->Play();
  mix(ctx, 100);
  p->SetVolume(0);
  auto out = mix(ctx, 100);
  EXPECT_EQ(out[0], 9900);  // the first frame has moved 1/100 of the way
  EXPECT_EQ(out[2 * 49], 5000);
  EXPECT_EQ(out[2 * 99], 0);
  out = mix(ctx, 100);
  EXPECT_EQ(out[0], 0);
  EXPECT_DOUBLE_EQ(p->Volume(), 0);
  EXPECT_TRUE(p->IsPlaying());  // silent, but its position moves on
}

TEST(Mixer, CloseStopsAtOnceAndPlayIsOneShot) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  auto p = *ctx.NewPlayerFromBytes(constant(44100, 1000, 1000));
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(mix(ctx, 10)[0], 0);  // not started yet
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(mix(ctx, 10)[0], 1000);
  EXPECT_TRUE(p->Close().has_value());
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(mix(ctx, 10)[0], 0);
  p->Play();  // a closed player stays closed
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(mix(ctx, 10)[0], 0);
  EXPECT_EQ(ctx.ActivePlayers(), 0);
}

TEST(Mixer, PlayersOutliveTheirHandles) {
  // Fire and forget: the handle goes, the sound plays on to its end.
  audio::Context ctx(44100, audio::Context::Output::Manual);
  {
    auto p = *ctx.NewPlayerFromBytes(constant(150, 1234, 1234));
    p->Play();
  }
  auto out = mix(ctx, 200);
  EXPECT_EQ(out[2 * 149], 1234);
  EXPECT_EQ(out[2 * 150], 0);
  EXPECT_EQ(ctx.ActivePlayers(), 0);
}

TEST(Mixer, LargeBuffersAndManySounds) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  auto pcm = constant(5000, 10, 10);
  for (int i = 0; i < 300; ++i) (*ctx.NewPlayerFromBytes(pcm))->Play();
  auto out = mix(ctx, 4000);  // more than one internal chunk
  EXPECT_EQ(out[0], 3000);
  EXPECT_EQ(out[2 * 3999], 3000);
  mix(ctx, 2000);
  EXPECT_EQ(ctx.ActivePlayers(), 0);
}

// ------------------------------------------------------------ the device

TEST(Device, FallsBackToTheDummyDriver) {
  // No such driver (as good as no sound hardware): the dummy driver takes
  // over, and its thread pulls the mix in real time, so sounds still end.
  for (const char* driver : {"no-such-driver", "dummy"}) {
    SCOPED_TRACE(driver);
    testsupport::ScopedEnv env("SDL_AUDIODRIVER", driver);
    audio::Context ctx(44100, audio::Context::Output::Device);
    EXPECT_EQ(ctx.DriverName(), "dummy");
    auto p = *ctx.NewPlayerFromBytes(constant(2205, 100, 100));  // 50 ms
    p->Play();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (p->IsPlaying() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(p->IsPlaying());
  }
}

TEST(Device, TheProcessHasOneContext) {
  testsupport::ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  audio::Context& a = audio::NewContext(44100);
  EXPECT_EQ(audio::CurrentContext(), &a);
  EXPECT_EQ(&audio::NewContext(44100), &a);
  EXPECT_EQ(&audio::NewManualContext(44100), &a);
  EXPECT_EQ(a.SampleRate(), 44100);
}

}  // namespace
