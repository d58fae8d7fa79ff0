/*
 * Plays one music track at a time and queues music requests. MusicPlayer::Play loads an MP3 and,
 * if the music table gives a loop end, wraps it in an endless loop. It then starts a new player.
 * The track is remembered as "directory.id", so asking for the same one again does nothing. Update
 * must run once per tick. It sets the volume from the settings, scales it by any duck and
 * fade-out, and closes the player when a fade ends. SoundRequests collects requests; KeepLastMusic
 * can trim them, and CarryOut replays them in order on the player and then empties the queue.
 */
#include "game/resource/music_player.h"

#include <algorithm>
#include <iterator>

#include "base/log.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/events.h"

namespace game::resource {

namespace {

// The music table; a missing row gives loop end 0 (plays once).
LoopPoints fromMusicTable(const std::string& directory, const std::string& id) {
  MusicInfo info = Music(directory, id);
  // The loop begin and end are used as seconds by LoopBytes.
  return {info.LoopBeginsAt, info.LoopEndsAt};
}

}  // namespace

// A setting of 10 gives a gain of 0.6 and a setting of 5 gives 0.3.
double MusicGain() { return settings::Current.MusicVolume / 10.0 * 0.6; }

util::Result<std::unique_ptr<platform::audio::Stream>> LoadStreamFromMP3(const std::string& directory,
                                                                         const std::string& id) {
  // The file is read from musics/<directory>/<id>.mp3. A read error is returned before any stream
  // is made.
  TRY_ASSIGN(auto bytes, lib::ReadBytes("musics/" + directory + "/" + id + ".mp3"));
  return platform::audio::NewMP3Stream(bytes);
}

std::pair<std::int64_t, std::int64_t> LoopBytes(float begin, float end, int sampleRate) {
  const float perSecond = static_cast<float>(sampleRate) * static_cast<float>(platform::audio::kBytesPerFrame);
  // An empty loop-start field reads as -1: loop from the very beginning.
  auto intro = std::max<std::int64_t>(0, static_cast<std::int64_t>(begin * perSecond));
  // The loop length in bytes runs from the intro's end to the loop end.
  auto loop = static_cast<std::int64_t>(end * perSecond) - intro;
  // Both values are rounded down to a whole number of frames, so a loop never splits a frame.
  auto whole = [](std::int64_t b) { return b - b % platform::audio::kBytesPerFrame; };
  return {whole(intro), whole(loop)};
}

// The loop points come from the music table by default. The function can be replaced, and an empty
// one means no loop.
MusicPlayer::MusicPlayer() : LoopPointsOf(fromMusicTable) {}

void MusicPlayer::Update() {
  ctx_ = &platform::audio::NewContext(platform::audio::kSampleRate);  // made on first use, then the same one
  // With no player there is no volume to set. Ducks and fades also make no progress then.
  if (!player_) return;
  double volume = MusicGain();

  // With a ramp of R ticks and a duck of d ticks, the volume falls linearly over the first R
  // ticks. It stays silent until d - R, rises over the last R ticks, and the duck ends at d.
  if (muteDuration_ > 0) {
    muteTick_.Advance(1);
    const int s = muteTick_.Elapsed(), d = muteDuration_;
    if (s >= d) {
      muteDuration_ = 0;
    } else if (s < kDuckRampTicks) {
      volume *= 1 - s / static_cast<double>(kDuckRampTicks);
    } else if (s < d - kDuckRampTicks) {
      volume = 0;
    } else {
      volume *= (s - (d - kDuckRampTicks)) / static_cast<double>(kDuckRampTicks);
    }
  }

  // The fade factor multiplies any duck factor, so a fade during a duck stays quiet.
  const bool fading = fadeTick_.phase == Fade::Out;
  if (fading && fadeTick_.Elapsed() < kFadeOutTicks)
    volume *= 1 - fadeTick_.Elapsed() / static_cast<double>(kFadeOutTicks);
  player_->SetVolume(volume);
  if (fading) {
    fadeTick_.Advance(1);
    // The equality check closes the player once, on the tick the fade completes.
    if (fadeTick_.Elapsed() == kFadeOutTicks) {
      util::LogIfError(player_->Close(), "failed to stop music {}", current_);
      current_.clear();
    }
  }
}

util::Status MusicPlayer::Play(const std::string& directory, const std::string& id) {
  std::string key = directory + "." + id;
  // A fade-out or Close clears the key, so the same track can then restart.
  if (key == current_) return {};
  if (player_) util::LogIfError(player_->Close(), "failed to stop music {}", current_);
  // A new track cancels any fade in progress.
  fadeTick_.Change(Fade::None);

  current_ = key;
  platform::EmitEvent("music play " + key);
  // Normally Update has stored the context already; a Play before the first
  // Update must not find none.
  if (!ctx_) ctx_ = &platform::audio::NewContext(platform::audio::kSampleRate);
  TRY_ASSIGN(auto stream, LoadStreamFromMP3(directory, id));
  LoopPoints info = LoopPointsOf ? LoopPointsOf(directory, id) : LoopPoints{};
  std::unique_ptr<platform::audio::Stream> music = std::move(stream);
  if (info.LoopEndsAt > 0) {
    // The bytes are computed with the context's own sample rate.
    auto [intro, loop] = LoopBytes(info.LoopBeginsAt, info.LoopEndsAt, ctx_->SampleRate());
    music = platform::audio::NewInfiniteLoop(std::move(music), intro, loop);
  }
  player_.reset();  // closed above; a failure below leaves none
  TRY_ASSIGN(player_, ctx_->NewPlayer(std::move(music)));
  // The track starts at the settings gain. Any duck or fade applies from the next Update.
  player_->SetVolume(MusicGain());
  player_->Play();
  return {};
}

util::Status MusicPlayer::Close() {
  // Stopped music is no current track: asking for the same one again plays it.
  current_.clear();
  // When the player is missing or already stopped, the call returns success and emits no event.
  if (!player_ || !player_->IsPlaying()) return {};
  platform::EmitEvent("music stop");
  return player_->Close();
}

void MusicPlayer::FadeOut() {
  // A track on its way out is no longer current: playing it again restarts it.
  current_.clear();
  fadeTick_.Change(Fade::Out);
  platform::EmitEvent("music fadeout");
}

// A new Mute restarts the duck from its beginning with the new duration.
void MusicPlayer::Mute(int duration) {
  muteDuration_ = duration;
  muteTick_.Reset();
}

void SoundRequests::Ask(const script::Play& line) {
  switch (line.What) {
    case script::Play::Music::Track: Play(line.Directory, line.ID); break;
    case script::Play::Music::Stop: Stop(); break;
    case script::Play::Music::FadeOut: FadeOut(); break;
  }
}

void SoundRequests::Play(const std::string& directory, const std::string& id) {
  pending_.push_back({SoundRequest::Kind::Play, directory, id, 0});
}
void SoundRequests::Stop() { pending_.push_back({SoundRequest::Kind::Stop, "", "", 0}); }
void SoundRequests::FadeOut() { pending_.push_back({SoundRequest::Kind::FadeOut, "", "", 0}); }
void SoundRequests::Duck(int ticks) { pending_.push_back({SoundRequest::Kind::Duck, "", "", ticks}); }

void SoundRequests::KeepLastMusic() {
  // Duck requests are not music, so all of them survive the trim.
  auto isMusic = [](const SoundRequest& r) { return r.What != SoundRequest::Kind::Duck; };
  auto last = std::find_if(pending_.rbegin(), pending_.rend(), isMusic);
  if (last == pending_.rend()) return;
  // The base of a reverse iterator points one past its element, so prev gives that same element.
  const auto keep = std::prev(last.base());
  std::vector<SoundRequest> kept;
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it == keep || !isMusic(*it)) kept.push_back(std::move(*it));
  pending_ = std::move(kept);
}

void SoundRequests::CarryOut(MusicPlayer& player) {
  for (const auto& r : pending_) {
    switch (r.What) {
      case SoundRequest::Kind::Play:
        // Failures are only logged, and the remaining requests still run.
        if (auto st = player.Play(r.Directory, r.ID); !st)
          util::log::Printf("failed to play music {}.{}: {}", r.Directory, r.ID, st.error().Text());
        break;
      case SoundRequest::Kind::Stop:
        if (auto st = player.Close(); !st) util::log::Printf("failed to stop music: {}", st.error().Text());
        break;
      case SoundRequest::Kind::FadeOut:
        player.FadeOut();
        break;
      case SoundRequest::Kind::Duck:
        // A duck is dropped when no player exists.
        if (player.HasPlayer()) player.Mute(r.Ticks);
        break;
    }
  }
  // Every request runs once, and the queue then starts empty for the next batch.
  pending_.clear();
}

}  // namespace game::resource
