#pragma once
// Sound: one output at 44100 Hz, 16-bit stereo, fed by our own mixer of
// players. The mixer runs on SDL's audio thread; the game thread only hands
// it players and flips atomics, so it never waits for decoding. Without sound
// hardware SDL's "dummy" driver takes the output and the game runs silently.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"

namespace platform::audio {

constexpr int kSampleRate = 44100;
constexpr int kBytesPerFrame = 4;  // 16-bit little-endian, two channels

// A readable, seekable stream of 16-bit little-endian stereo PCM bytes.
// Once a player owns it, only the audio thread touches it.
class Stream {
 public:
  virtual ~Stream() = default;
  // Up to n bytes into dst; 0 at the end. An error ends the stream too.
  virtual util::Result<std::size_t> Read(std::uint8_t* dst, std::size_t n) = 0;
  // Moves to an absolute byte offset (a multiple of 4).
  virtual util::Status Seek(std::int64_t offset) = 0;
  // Moves on by up to n bytes as Read would, without producing them: what
  // Read would have returned (0 at the end). Streams that can count their
  // length override it; this one reads into a scratch buffer.
  virtual util::Result<std::size_t> Skip(std::size_t n);
};

// PCM bytes shared by every player made from them (effects are decoded once
// and played many times).
using PCM = std::shared_ptr<const std::vector<std::uint8_t>>;

std::unique_ptr<Stream> NewBytesStream(PCM bytes);

// MP3 decoded while it plays, from compressed bytes that must outlive the
// stream (the embedded tree does). Output is always 44100 Hz stereo S16,
// gapless.
util::Result<std::unique_ptr<Stream>> NewMP3Stream(std::span<const std::uint8_t> mp3);

// A whole Ogg Vorbis file decoded into 16-bit stereo PCM at the file's own
// rate (mono is doubled to both channels).
struct DecodedPCM {
  std::vector<std::uint8_t> bytes;
  int sampleRate = 0;
};
util::Result<DecodedPCM> DecodeOGG(std::span<const std::uint8_t> ogg);

// Plays the first intro+loop bytes of src, then the region [intro,
// intro+loop) forever. Both lengths are rounded down to whole frames. If src
// ends early, its end closes the loop instead.
std::unique_ptr<Stream> NewInfiniteLoop(std::unique_ptr<Stream> src, std::int64_t intro, std::int64_t loop);

class Context;

// A handle to one sound. Every call is for the game thread.
class Player {
 public:
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Linear gain, 1 leaves the samples as they are.
  void SetVolume(double volume);
  double Volume() const;
  // Starts the sound (once; a closed or finished player stays silent).
  void Play();
  // Stops at once; the audio thread drops the sound at its next buffer.
  util::Status Close();
  // Started, and neither closed nor at the end of its stream.
  bool IsPlaying() const;

  struct Core;

 private:
  friend class Context;
  Player(Context* ctx, std::shared_ptr<Core> core);
  Context* ctx_;
  std::shared_ptr<Core> core_;
  double volume_ = 1;  // as set, for the game side to read back
};

class Context {
 public:
  enum class Output {
    Device,  // SDL's audio thread pulls the mix (dummy driver when no hardware)
    Manual,  // nothing pulls; the owner calls Mix (tests, measurements)
  };
  Context(int sampleRate, Output output);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  int SampleRate() const { return sampleRate_; }
  Output OutputKind() const { return output_; }
  // The SDL driver in use ("pulseaudio", "dummy", ...), empty for Manual.
  const std::string& DriverName() const { return driver_; }

  util::Result<std::shared_ptr<Player>> NewPlayer(std::unique_ptr<Stream> stream);
  util::Result<std::shared_ptr<Player>> NewPlayerFromBytes(PCM bytes);

  // Renders `frames` stereo frames of the mix into out. The audio thread's
  // side: for a Manual context call it from one thread only.
  void Mix(std::int16_t* out, int frames);
  // Moves every sound on by `frames` frames as Mix would, without decoding
  // or mixing what nobody hears (the headless runner): sounds end on the
  // same frame as with Mix. Same thread rule as Mix.
  void Advance(int frames);

  // Stops the audio thread; nothing is heard afterwards.
  void CloseDevice();

  // Players the audio side still holds (started and not yet dropped).
  int ActivePlayers();

  struct Impl;

 private:
  friend class Player;
  void render(std::int16_t* out, int frames);
  void start(const std::shared_ptr<Player::Core>& core);
  void collect();

  int sampleRate_;
  Output output_;
  std::string driver_;
  std::unique_ptr<Impl> impl_;
};

// The process's context, nullptr until NewContext.
Context* CurrentContext();
// Makes the process's context (once; later calls return the first). It opens
// the default device, falling back to the dummy driver; it never fails.
Context& NewContext(int sampleRate);
// Tests: the process's context renders only when asked (Mix), so what is
// heard can be checked sample by sample. Must come before NewContext.
Context& NewManualContext(int sampleRate);

}  // namespace platform::audio
