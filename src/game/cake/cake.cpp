/*
 * Decodes a cake's config.json into layers and actions, and each tick turns the active action
 * names into one chosen variant per layer. Cake::Update clears every layer's choice, then lets
 * each active action in Actions order set the layers it names, so a later action wins. Each layer
 * then builds the chosen variant's animation the first time it is shown and advances it. Draw and
 * drawList only see variants whose animation exists, so Update must run before anything is drawn.
 */
#include "game/cake/cake.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "base/json.h"
#include "lib/fs.h"

namespace game::cake {
namespace {

// The variant a layer draws: the chosen one, once it has frames.
const Variant* shown(const Layer& layer) {
  // Without this check, a variant whose ID is empty would match a layer that no action chose.
  if (layer.CurrentName.empty()) return nullptr;
  for (const auto& v : layer.Variants)
    if (v.ID == layer.CurrentName) return v.animation ? &v : nullptr;
  return nullptr;
}

// Calls f for every shown variant, lowest Order first and equal orders in
// Layers order. Walks the orders instead of sorting a list, so drawing
// allocates nothing.
template <typename F>
void forEachInOrder(const std::vector<Layer>& layers, F&& f) {
  // The sentinels are long long so that INT_MIN and INT_MAX orders still fall strictly between
  // them. Example: orders 3, 1, 3 give a pass that finds 1, a pass that draws both 3s in Layers
  // order, and a pass that finds nothing and returns.
  long long last = LLONG_MIN;
  while (true) {
    long long next = LLONG_MAX;
    bool found = false;
    for (const auto& layer : layers)
      if (const Variant* v = shown(layer); v && v->Order > last && v->Order < next) {
        next = v->Order;
        found = true;
      }
    if (!found) return;
    for (const auto& layer : layers)
      if (const Variant* v = shown(layer); v && v->Order == next) f(*v);
    last = next;
  }
}

using util::JsonDecoder;
using util::JsonValue;

void decodeVariant(JsonDecoder& dec, const JsonValue& v, Variant& out) {
  dec.Object(v, {
      {"ID", [&](const JsonValue& x) { dec.String(x, out.ID); }},
      {"Order", [&](const JsonValue& x) { dec.Int(x, out.Order); }},
      {"Speed", [&](const JsonValue& x) { dec.Int(x, out.Speed); }},
      {"IsLoop", [&](const JsonValue& x) { dec.Bool(x, out.IsLoop); }},
  });
}

void decodeLayer(JsonDecoder& dec, const JsonValue& v, Layer& out) {
  dec.Object(v, {
      {"ID", [&](const JsonValue& x) { dec.String(x, out.ID); }},
      {"Variants",
       [&](const JsonValue& x) {
         dec.List(x, out.Variants, [&](const JsonValue& e, Variant& variant) { decodeVariant(dec, e, variant); });
       }},
  });
}

void decodeAction(JsonDecoder& dec, const JsonValue& v, Action& out) {
  dec.Object(v, {
      {"ID", [&](const JsonValue& x) { dec.String(x, out.ID); }},
      {"Variants",
       [&](const JsonValue& x) {
         // Layer ID -> variant ID; the layer IDs are matched exactly.
         dec.Members(x, [&](const std::string& layer, const JsonValue& variant) {
           // A null value adds no entry, so that action leaves the layer's choice alone; any other
           // value is stored through operator[], which creates the entry.
           if (!variant.is_null()) dec.String(variant, out.Variants[layer]);
         });
       }},
  });
}

}  // namespace

const Variant& Layer::Current() const {
  // A static empty variant, so the returned reference stays valid when nothing is chosen;
  // FrameNo() gives 0 for it.
  static const Variant none;
  for (const auto& v : Variants)
    if (!CurrentName.empty() && v.ID == CurrentName) return v;
  return none;
}

util::Status Layer::update(std::string_view cakeName, int speed) {
  for (auto& v : Variants) {
    if (!CurrentName.empty() && v.ID == CurrentName) {
      if (!v.animation) {
        // The path is images/cakes/<cake>/<layer>/<variant>. On failure this returns at once: the
        // animation stays empty, so the load is tried again next tick, and later variants of this
        // layer are not visited this tick.
        TRY_ASSIGN_WRAP(auto a,
                        util::NewAnimation(fmt::format("images/cakes/{}/{}/{}", cakeName, ID, v.ID), v.Speed, v.IsLoop),
                        "failed to load variant {} of layer {}", v.ID, ID);
        a.Init();
        v.animation = std::move(a);
      }
      v.animation->Update(speed);
    } else if (v.animation) {
      // Each loaded variant that is not chosen gets Init() on every update, so showing it again
      // starts from what Init leaves.
      v.animation->Init();
    }
  }
  return {};
}

void Cake::updateCurrentVariants(const std::vector<std::string>& cmds) {
  // clear() keeps the strings' storage, so a steady selection allocates nothing.
  for (auto& layer : Layers) {
    // Cleared every tick, so a layer that no active action names shows nothing.
    layer.CurrentName.clear();
    layer.CausedBy.clear();
  }
  for (const auto& action : Actions) {
    // Only membership counts: the order of cmds and any duplicate names in it change nothing.
    if (std::find(cmds.begin(), cmds.end(), action.ID) == cmds.end()) continue;
    for (const auto& [layerID, variantID] : action.Variants)
      for (auto& layer : Layers)
        if (layer.ID == layerID) {
          layer.CurrentName = variantID;
          layer.CausedBy = action.ID;
        }
  }
}

util::Status Cake::Update(const std::vector<std::string>& cmds, int speed) {
  // Must run first, so that each layer's update sees this tick's choice.
  updateCurrentVariants(cmds);
  for (auto& layer : Layers)
    TRY(layer.update(Name, speed));
  return {};
}

void Cake::Draw(platform::Screen& screen, const platform::DrawOptions& opts) const {
  forEachInOrder(Layers, [&](const Variant& v) { v.animation->Draw(screen, opts); });
}

std::vector<layerCurrentImage> Cake::drawList() const {
  std::vector<layerCurrentImage> out;
  // The pointers lead into the animations and hold only until the next Update changes them.
  forEachInOrder(Layers, [&](const Variant& v) { out.push_back({&v.animation->Current().Image, v.Order}); });
  return out;
}

util::Result<Cake> Decode(std::string_view text) {
  TRY_ASSIGN(auto root, util::ParseJson(text));
  JsonDecoder dec;
  Cake cake;
  dec.Object(root, {
      {"Layers",
       [&](const JsonValue& v) {
         dec.List(v, cake.Layers, [&](const JsonValue& e, Layer& layer) { decodeLayer(dec, e, layer); });
       }},
      {"Actions",
       [&](const JsonValue& v) {
         dec.List(v, cake.Actions, [&](const JsonValue& e, Action& action) { decodeAction(dec, e, action); });
       }},
  });
  // Errors are collected by the decoder while it walks the JSON and reported here, so no partly
  // decoded cake is returned.
  TRY(dec.Result());
  return cake;
}

util::Result<Cake> Load(std::string_view name) {
  TRY_ASSIGN(auto text, lib::ReadFile(fmt::format("images/cakes/{}/config.json", name)));
  TRY_ASSIGN(auto cake, Decode(text));
  // Decode alone leaves Name empty; the layers build their image paths from it.
  cake.Name = std::string(name);
  return cake;
}

}  // namespace game::cake
