#include "game/util/fx.h"

#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/events.h"

namespace util {

namespace {

// "demo/fx/swallow/swallow_1.ogg" -> "swallow/swallow_1": the name the
// replay tool's event log shows.
std::string nameOf(std::string_view path) {
  if (path.starts_with("demo/")) path.remove_prefix(5);
  if (path.starts_with("fx/")) path.remove_prefix(3);
  if (path.ends_with(".ogg")) path.remove_suffix(4);
  return std::string(path);
}

}  // namespace

double FXGain() { return game::settings::Current.FXVolume / 10.0; }

Result<FX> LoadFXFromOGG(const std::string& filename) {
  TRY_ASSIGN(auto bytes, lib::ReadBytes(filename));
  TRY_ASSIGN(auto pcm, platform::audio::DecodeOGG(bytes));
  auto src = std::make_shared<const std::vector<std::uint8_t>>(std::move(pcm.bytes));
  return FX(nameOf(filename), std::move(src), pcm.sampleRate);
}

void FX::Play() const {
  if (!src_) return;
  platform::EmitEvent("fx " + name_);
  auto player = platform::audio::NewContext(platform::audio::kSampleRate).NewPlayerFromBytes(src_);
  if (!player) return;  // an effect that cannot play is not worth stopping the game
  (*player)->SetVolume(FXGain());
  (*player)->Play();
}

}  // namespace util
