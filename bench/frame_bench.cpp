// The headless runner's fixed cost per tick: input snapshot, Game::Update
// (window, resolution, scene manager) and a full draw of a trivial scene.
#include <benchmark/benchmark.h>

#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "platform/headless/headless.h"

namespace {

struct Trivial : game::scene::Scene {
  util::Status Update(game::scene::Game&, const game::frame::Frame&) override { return {}; }
  void Draw(platform::Screen& s) override { s.FillRect(10, 10, 100, 100, platform::Color::RGBA8(200, 0, 0, 255)); }
};

void BM_Tick(benchmark::State& state, const char* resolution, bool draw) {
  game::scene::SetSceneFactoryForTest(
      [](const std::string&, const std::string&) { return std::make_unique<Trivial>(); });
  game::settings::Current = {false, "en", 0, 0, resolution, resolution};
  platform::headless::Backend backend;
  game::scene::Game game;
  platform::RawInput raw;
  for (auto _ : state) {
    raw.cursorX = (raw.cursorX + 1) % 100;
    (void)backend.Update(game, raw);
    if (draw) backend.Draw(game);
  }
  game::scene::SetSceneFactoryForTest(nullptr);
}

BENCHMARK_CAPTURE(BM_Tick, update_only, "1920x1080", false);
BENCHMARK_CAPTURE(BM_Tick, draw_1280x720, "1280x720", true);
BENCHMARK_CAPTURE(BM_Tick, draw_1920x1080, "1920x1080", true);
BENCHMARK_CAPTURE(BM_Tick, draw_2560x1440, "2560x1440", true);

}  // namespace

namespace {

// One full-screen picture: a 320 x 180 image scaled to the screen, the way
// the story and night pictures are drawn.
void BM_ScaledPicture(benchmark::State& state, bool translucent, bool tinted) {
  platform::SetWindowSize(1920, 1080);
  platform::headless::Backend backend;
  auto& screen = backend.CurrentScreen();
  std::vector<std::uint8_t> px(320 * 180 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(i);
    px[i + 1] = 100;
    px[i + 2] = 50;
    px[i + 3] = translucent ? static_cast<std::uint8_t>(i / 4 % 256) : 255;
  }
  auto img = platform::Image::FromRGBA(320, 180, px);
  platform::DrawOptions op;
  op.geo.Scale(6, 6);
  if (tinted) op.color = platform::Color::RGBA8(200, 100, 100, 255);
  for (auto _ : state) screen.DrawImage(img, op);
}
BENCHMARK_CAPTURE(BM_ScaledPicture, opaque, false, false);
BENCHMARK_CAPTURE(BM_ScaledPicture, translucent, true, false);
BENCHMARK_CAPTURE(BM_ScaledPicture, tinted, true, true);

}  // namespace
