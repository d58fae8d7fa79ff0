#pragma once
// A cake: a picture of stacked layers, each showing one of its variants (a
// frame animation) at a time. Which variant shows is chosen every tick from
// a list of action names through the cake's "config.json".
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/util/animation.h"

namespace game::cake {

struct Variant {
  std::string ID;
  int Order = 0;  // higher is drawn later
  int Speed = 0;  // ticks per frame
  bool IsLoop = false;
  std::optional<util::Animation> animation;  // built the first time it is shown

  int FrameNo() const { return animation ? animation->CurrentID() : 0; }
};

struct Layer {
  std::string ID;
  std::vector<Variant> Variants;
  std::string CurrentName;  // the variant chosen this tick, empty if none
  std::string CausedBy;     // the action that chose it

  // The chosen variant, or an empty one.
  const Variant& Current() const;

  util::Status update(std::string_view cakeName, int speed);
};

struct Action {
  std::string ID;
  std::map<std::string, std::string> Variants;  // layer ID -> variant ID
};

struct layerCurrentImage {
  const platform::Image* image = nullptr;
  int order = 0;
};

struct Cake {
  std::string Name;
  std::vector<Layer> Layers;  // their order breaks ties of Order
  std::vector<Action> Actions;  // a later action overrides an earlier one

  // cmds: the active action names; speed: ticks to add (1, or 4 while a
  // night is skipped).
  util::Status Update(const std::vector<std::string>& cmds, int speed);
  // Every layer's current frame, lowest Order first, equal orders in Layers
  // order, all with the same options.
  void Draw(platform::Screen& screen, const platform::DrawOptions& opts) const;
  // What Draw would draw, in its order.
  std::vector<layerCurrentImage> drawList() const;

  void updateCurrentVariants(const std::vector<std::string>& cmds);
};

// Reads "images/cakes/<name>/config.json"; no image is loaded yet.
util::Result<Cake> Load(std::string_view name);
// Decodes a configuration; unknown members are ignored, missing ones take
// their defaults.
util::Result<Cake> Decode(std::string_view text);

}  // namespace game::cake
