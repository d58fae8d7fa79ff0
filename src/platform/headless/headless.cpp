#include "platform/headless/headless.h"

#include "platform/audio.h"

namespace platform::headless {

// Sound moves on one update's worth (1/30 s) per update without being
// decoded or mixed (nobody hears it): a track ends after as many updates as
// it lasts, however fast the run goes, so runs are repeatable and need no
// sound device.
Backend::Backend(int monitorWidth) {
  Window().monitorWidth = monitorWidth;
  audio::NewManualContext(audio::kSampleRate);
}

Backend::~Backend() = default;

void Backend::ensureScreen(int w, int h) {
  if (screen_ && screen_->Width() == w && screen_->Height() == h) return;
  screen_ = std::make_unique<SoftScreen>(w, h);
}

util::Status Backend::Update(Game& game, const RawInput& raw) {
  auto [w, h] = game.Layout(Window().width, Window().height);
  input_ = NextSnapshot(input_, raw, w, h);
  auto st = game.Update(input_);
  auto* ctx = audio::CurrentContext();
  if (ctx && ctx->OutputKind() == audio::Context::Output::Manual && Window().updatesPerSecond > 0)
    ctx->Advance(ctx->SampleRate() / Window().updatesPerSecond);
  return st;
}

void Backend::Draw(Game& game) {
  auto [w, h] = game.Layout(Window().width, Window().height);
  ensureScreen(w, h);
  screen_->Clear(Color::Black());
  game.Draw(*screen_);
}

Screen& Backend::CurrentScreen() {
  if (!screen_) ensureScreen(Window().width, Window().height);
  return *screen_;
}

}  // namespace platform::headless
