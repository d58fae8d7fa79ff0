// Sound: CPU cost of mixing a looping MP3 track plus four effects (per second
// of audio), decoding and memory of a one-second effect, and the time to
// start a track. Uses the test fixtures; YORIE_BENCH_MP3=<file.mp3> measures
// a real track instead of the small fixture tone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/resource/music_player.h"
#include "game/settings/settings.h"
#include "game/util/fx.h"
#include "lib/fs.h"
#include "platform/audio.h"

namespace audio = platform::audio;

namespace {

constexpr int kCallbackFrames = 1024;  // what SDL asks for at a time

void mountFixtures() {
  static bool done = false;
  if (done) return;
  auto root = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/audio";
  lib::MountDirectory(root.string());
  done = true;
}

// The MP3 to measure: the fixture (3 s, 64 kbit/s) or YORIE_BENCH_MP3.
const std::vector<std::uint8_t>& trackBytes() {
  static std::vector<std::uint8_t> bytes = [] {
    mountFixtures();
    if (const char* path = std::getenv("YORIE_BENCH_MP3")) {
      std::ifstream in(path, std::ios::binary);
      return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    auto b = lib::ReadBytes("musics/test/tone.mp3");
    return std::vector<std::uint8_t>(b->begin(), b->end());
  }();
  return bytes;
}

std::unique_ptr<audio::Stream> loopingTrack() {
  auto s = audio::NewMP3Stream(trackBytes());
  if (!s) std::abort();
  // Loop over the middle of the track, as the music table does.
  return audio::NewInfiniteLoop(std::move(*s), 176400 / 2, 176400 * 2);
}

util::FX effect() {
  mountFixtures();
  auto fx = util::LoadFXFromOGG("fx/beep.ogg");  // 1 s, 44.1 kHz stereo
  if (!fx) std::abort();
  return *fx;
}

// One second of output, in the device's buffer size: the looping track plus
// four one-second effects, restarted each second so four always sound.
void BM_MixMusicAndFourEffectsPerSecond(benchmark::State& state) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  auto music = *ctx.NewPlayer(loopingTrack());
  music->SetVolume(0.6);
  music->Play();
  util::FX fx = effect();
  std::vector<std::int16_t> out(kCallbackFrames * 2);
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      auto p = *ctx.NewPlayerFromBytes(fx.Src());
      p->SetVolume(0.5);
      p->Play();
    }
    for (int done = 0; done < 44100; done += kCallbackFrames) ctx.Mix(out.data(), kCallbackFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["players"] = ctx.ActivePlayers();
  state.SetLabel("one iteration = 1 s of audio");
}
BENCHMARK(BM_MixMusicAndFourEffectsPerSecond)->Unit(benchmark::kMillisecond);

// The track alone, to see what the decoder costs.
void BM_MixMusicOnlyPerSecond(benchmark::State& state) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  auto music = *ctx.NewPlayer(loopingTrack());
  music->Play();
  std::vector<std::int16_t> out(kCallbackFrames * 2);
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += kCallbackFrames) ctx.Mix(out.data(), kCallbackFrames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixMusicOnlyPerSecond)->Unit(benchmark::kMillisecond);

// Decoding a one-second effect when a screen is built, and what it keeps.
void BM_LoadOneSecondEffect(benchmark::State& state) {
  mountFixtures();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto fx = util::LoadFXFromOGG("fx/beep.ogg");
    bytes = fx->Src()->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pcm_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadOneSecondEffect)->Unit(benchmark::kMicrosecond);

// Playing an effect: a player over bytes already in memory.
void BM_PlayEffect(benchmark::State& state) {
  audio::NewManualContext(44100);
  auto* ctx = audio::CurrentContext();
  util::FX fx = effect();
  std::vector<std::int16_t> out(kCallbackFrames * 2);
  int n = 0;
  for (auto _ : state) {
    fx.Play();
    if (++n % 64 == 0) {  // let the audio side drop finished ones
      state.PauseTiming();
      for (int i = 0; i < 50; ++i) ctx->Mix(out.data(), kCallbackFrames);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlayEffect)->Unit(benchmark::kMicrosecond);

// MusicPlayer::Play on the game thread: open the MP3, wrap the loop, start.
void BM_StartTrack(benchmark::State& state) {
  mountFixtures();
  audio::NewManualContext(44100);
  game::settings::Current.MusicVolume = 10;
  game::resource::MusicPlayer mp;
  mp.LoopPointsOf = [](const std::string&, const std::string&) { return game::resource::LoopPoints{1, 2}; };
  mp.Update();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    (void)mp.Play("test", flip ? "tone" : "short");
  }
  (void)mp.Close();
}
BENCHMARK(BM_StartTrack)->Unit(benchmark::kMicrosecond);

// The audio thread's first buffer of a new track (decoding starts here).
void BM_FirstBufferOfATrack(benchmark::State& state) {
  audio::Context ctx(44100, audio::Context::Output::Manual);
  std::vector<std::int16_t> out(kCallbackFrames * 2);
  for (auto _ : state) {
    state.PauseTiming();
    auto p = *ctx.NewPlayer(loopingTrack());
    p->Play();
    state.ResumeTiming();
    ctx.Mix(out.data(), kCallbackFrames);
    state.PauseTiming();
    (void)p->Close();
    ctx.Mix(out.data(), 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstBufferOfATrack)->Unit(benchmark::kMicrosecond);

// The loop's wrap: reopen the decoder and seek to the loop start.
void BM_LoopSeek(benchmark::State& state) {
  auto s = audio::NewMP3Stream(trackBytes());
  // A real track: night/coffee's loop start, 33.391 s in; the fixture: 1 s.
  std::int64_t to = std::getenv("YORIE_BENCH_MP3") ? 5890172 : 176400;
  for (auto _ : state) benchmark::DoNotOptimize((*s)->Seek(to));
}
BENCHMARK(BM_LoopSeek)->Unit(benchmark::kMicrosecond);

}  // namespace
