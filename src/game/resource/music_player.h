#pragma once
// The one background-music player of the process. It survives scene changes:
// a track plays on until someone plays another, stops it or fades it out.
// It also ducks the music under one loud effect.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/errors.h"
#include "game/util/phase.h"
#include "platform/audio.h"

namespace game::resource {

// A track's loop region in seconds; an end of 0 or less plays the track once.
struct LoopPoints {
  float LoopBeginsAt = 0;
  float LoopEndsAt = 0;
};
using LoopPointsLookup = std::function<LoopPoints(const std::string& directory, const std::string& id)>;

// The track "musics/<directory>/<id>.mp3", decoded while it plays.
util::Result<std::unique_ptr<platform::audio::Stream>> LoadStreamFromMP3(const std::string& directory,
                                                                         const std::string& id);

// Intro and loop lengths in bytes (whole frames) for loop points in seconds,
// computed in 32-bit float as the music table's numbers are.
std::pair<std::int64_t, std::int64_t> LoopBytes(float begin, float end, int sampleRate);

constexpr int kFadeOutTicks = 30;
constexpr int kDuckRampTicks = 15;

class MusicPlayer {
 public:
  MusicPlayer();

  // Once per tick, before the current scene: takes (or makes) the audio
  // context, then applies volume, duck and fade to the current track.
  void Update();
  // Switches to the track; the current track again changes nothing. The key
  // is remembered before loading, so a track that fails is not retried.
  util::Status Play(const std::string& directory, const std::string& id);
  // Stops a playing track at once; no track is current afterwards.
  util::Status Close();
  // Fades the track out over 30 ticks, then closes it; from now on no track
  // is current.
  void FadeOut();
  // Ducks the music for `duration` ticks (ramps of 15 ticks down and up).
  void Mute(int duration);

  // The key ("dir.id") of the track playing (or that failed to load), ""
  // before the first and after a stop or fade-out.
  const std::string& Current() const { return current_; }
  // The last track's player (closed after a stop), nullptr before the first.
  const std::shared_ptr<platform::audio::Player>& GetPlayer() const { return player_; }
  bool HasPlayer() const { return player_ != nullptr; }

  // Where Play finds loop points; tests put their own table here.
  LoopPointsLookup LoopPointsOf;

 private:
  std::string current_;
  std::shared_ptr<platform::audio::Player> player_;
  platform::audio::Context* ctx_ = nullptr;
  enum class Fade { None, Out };
  util::PhaseTimer<Fade> fadeTick_;
  util::TickCounter muteTick_;
  int muteDuration_ = 0;
};

extern MusicPlayer CurrentMusicPlayer;

// The music's gain for the current settings: 60 % of the music volume.
double MusicGain();

}  // namespace game::resource
