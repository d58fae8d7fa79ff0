#include "game/scene/exhibitionend.h"

#include <fmt/format.h>

#include "game/scene/game.h"
#include "game/settings/settings.h"
#include "platform/input.h"

namespace game::scene {

std::string ExhibitionEndCardDir(std::string_view lang) {
  auto own = fmt::format("images/exhibitionend/endcard/{}", lang);
  if (auto frames = util::ListFrames(own); frames) return own;
  return "images/exhibitionend/endcard/en";
}

util::Status ExhibitionEnd::Update(Game& game) {
  if (!isLoaded) {
    auto loaded = util::NewAnimation(ExhibitionEndCardDir(settings::Current.Lang), 8, true);
    if (!loaded) return std::unexpected(loaded.error());
    card = std::move(*loaded);
    isLoaded = true;
  }
  card.Update(1);
  if (platform::AnyKeyPressed(platform::Input())) {
    (void)game.SceneManager->InitSaveData();
    game.SceneManager->GoTo("preface", "");
  }
  return {};
}

void ExhibitionEnd::Draw(platform::Screen& screen) {
  if (!isLoaded) return;
  const auto& img = card.Current().Image;
  int w = img.Bounds().w;
  if (w <= 0) return;
  double s = static_cast<double>(settings::Width(settings::Current.Resolution)) / w;
  platform::DrawOptions o;
  o.geo.Scale(s, s);
  card.Draw(screen, o);
}

}  // namespace game::scene
