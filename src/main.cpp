// The game's entry point. No command line is read.
#include "game/scene/game.h"
#include "game/startup.h"
#include "base/log.h"
#include "platform/app.h"

int main() {
  if (auto st = game::StartUp(); !st) util::log::Fatal(st.error().Text());
  game::scene::Game game;
  auto result = platform::RunWindowed(game);
  if (!result) util::log::Fatal(result.error().Text());
  util::log::Close();
  return 0;
}
