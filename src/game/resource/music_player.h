#pragma once
// The background-music player; the scene manager owns the one the game plays.
// It survives scene changes: a track plays on until someone plays another,
// stops it or fades it out.
// It also ducks the music under one loud effect.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "game/script/command.h"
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

// What a scene's script asked of the sound. Effects record requests in their
// state instead of playing, so a state stays a plain value and a saved day's
// history, replayed at a load, does not open and close every track on the
// way; the scene carries them out after the state's update.
struct SoundRequest {
  enum class Kind { Play, Stop, FadeOut, Duck };
  Kind What = Kind::Play;
  std::string Directory, ID;  // Play
  int Ticks = 0;              // Duck
  bool operator==(const SoundRequest&) const = default;
};

class SoundRequests {
 public:
  // A script's "play" line: its track, or the stop or fade-out its loader
  // made of a bare "play" (a day fades out, a story or a night stops).
  void Ask(const script::Play& line);
  void Play(const std::string& directory, const std::string& id);
  void Stop();
  void FadeOut();
  // Ducks the music for that many ticks, if there is a track to duck.
  void Duck(int ticks);
  // Forgets every music request (play, stop, fade-out) but the last: after a
  // replayed history only where it ended counts. Ducks stay.
  void KeepLastMusic();

  const std::vector<SoundRequest>& Pending() const { return pending_; }
  // Carries the requests out in order and forgets them. The scene goes on
  // without music that fails: that is logged.
  void CarryOut(MusicPlayer& player);

  bool operator==(const SoundRequests&) const = default;

 private:
  std::vector<SoundRequest> pending_;
};

// The music's gain for the current settings: 60 % of the music volume.
double MusicGain();

}  // namespace game::resource
