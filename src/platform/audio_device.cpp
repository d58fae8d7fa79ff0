// The output device: SDL's audio device (or its silent "dummy" driver)
// pulling the mix, and the process's one context.
#include <cstdlib>

#include "platform/audio_mix.h"

namespace platform::audio {

namespace {

void sdlCallback(void* ctx, Uint8* stream, int len) {
  static_cast<Context*>(ctx)->Mix(reinterpret_cast<std::int16_t*>(stream), len / kBytesPerFrame);
}

}  // namespace

Context::Context(int sampleRate, Output output)
    : sampleRate_(sampleRate), output_(output), impl_(std::make_unique<Impl>()) {
  impl_->mixing.reserve(mix::kMaxPlayers);
  if (output == Output::Manual) return;
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = sdlCallback;
  want.userdata = this;
  auto open = [&]() -> bool {
    // No changes allowed: SDL converts to whatever the hardware wants.
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return impl_->device != 0;
  };
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok && !open()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ok = false;
  }
  // No sound hardware: the dummy driver pulls the mix in real time, silently.
  if (!ok && SDL_AudioInit("dummy") == 0) ok = open();
  if (!ok) return;
  if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
  SDL_PauseAudioDevice(impl_->device, 0);
}

Context::~Context() { CloseDevice(); }

void Context::CloseDevice() {
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);
  impl_->device = 0;
}

// ---------------------------------------------------------------- process context

namespace {
Context* current = nullptr;
// The audio thread must stop before static objects go away at exit. The
// context itself stays: players may still point at it.
void closeCurrent() {
  if (current) current->CloseDevice();
}
}  // namespace

Context* CurrentContext() { return current; }

Context& NewContext(int sampleRate) {
  if (!current) {
    current = new Context(sampleRate, Context::Output::Device);
    std::atexit(closeCurrent);
  }
  return *current;
}

Context& NewManualContext(int sampleRate) {
  if (!current) current = new Context(sampleRate, Context::Output::Manual);
  return *current;
}

}  // namespace platform::audio
