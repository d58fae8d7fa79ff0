#include "platform/headless/headless.h"

namespace platform::headless {

Backend::Backend(int monitorWidth) { Window().monitorWidth = monitorWidth; }

Backend::~Backend() {
  screen_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Backend::ensureSurface(int w, int h) {
  if (surface_ && surface_->w == w && surface_->h == h) return;
  screen_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  screen_ = std::make_unique<sdl::RendererScreen>(renderer_, w, h);
}

util::Status Backend::Update(Game& game, const RawInput& raw) {
  SetInput(NextSnapshot(Input(), raw));
  return game.Update();
}

void Backend::Draw(Game& game) {
  auto [w, h] = game.Layout(Window().width, Window().height);
  ensureSurface(w, h);
  screen_->Clear(Color::Black());
  game.Draw(*screen_);
}

Screen& Backend::CurrentScreen() {
  if (!screen_) ensureSurface(Window().width, Window().height);
  return *screen_;
}

}  // namespace platform::headless
