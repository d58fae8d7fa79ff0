#pragma once
// Sound effects: short OGG files decoded whole when a screen is built, so
// playing one only starts a player over bytes already in memory.
#include <string>

#include "base/errors.h"
#include "platform/audio.h"

namespace util {

class FX {
 public:
  FX() = default;
  FX(std::string name, platform::audio::PCM src, int sampleRate)
      : name_(std::move(name)), src_(std::move(src)), sampleRate_(sampleRate) {}

  // Plays the effect once at the effect volume, fire and forget: a second
  // call while it sounds starts an overlapping copy. An empty FX is silent.
  void Play() const;

  // The file's path under "fx/" without ".ogg" ("ui_hover", "swallow/swallow_1").
  const std::string& Name() const { return name_; }
  // 16-bit little-endian stereo PCM at the file's own rate.
  const platform::audio::PCM& Src() const { return src_; }
  int SampleRate() const { return sampleRate_; }

 private:
  std::string name_;
  platform::audio::PCM src_;
  int sampleRate_ = 0;
};

// Loads and decodes an effect (a path under the data root). The file's and
// the decoder's errors are returned unchanged.
Result<FX> LoadFXFromOGG(const std::string& filename);

// The effects' gain for the current settings.
double FXGain();

}  // namespace util
