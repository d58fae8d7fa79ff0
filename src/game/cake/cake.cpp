#include "game/cake/cake.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "lib/fs.h"

namespace game::cake {
namespace {

using json = nlohmann::json;

// The variant a layer draws: the chosen one, once it has frames.
const Variant* shown(const Layer& layer) {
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

// Member names match without regard to case, as the other JSON files do.
// A null value leaves the default.
template <typename F>
util::Status forMembers(const json& obj, std::string_view what, F&& f) {
  if (!obj.is_object()) return util::Failf("json: cannot unmarshal {} into {}", obj.type_name(), what);
  for (auto& [key, value] : obj.items()) {
    if (value.is_null()) continue;
    TRY(f(key, value));
  }
  return {};
}

util::Status typeError(const json& value, std::string_view what, std::string_view key) {
  return util::Failf("json: cannot unmarshal {} into {} field {}", value.type_name(), what, key);
}

util::Status getString(const json& v, std::string& out, std::string_view what, std::string_view key) {
  if (!v.is_string()) return typeError(v, what, key);
  out = v.get<std::string>();
  return {};
}

util::Status decodeVariant(const json& obj, Variant& out) {
  return forMembers(obj, "variant", [&](const std::string& key, const json& v) -> util::Status {
    if (util::EqualFold(key, "ID")) return getString(v, out.ID, "variant", key);
    if (util::EqualFold(key, "Order") || util::EqualFold(key, "Speed")) {
      if (!v.is_number_integer()) return typeError(v, "variant", key);
      auto n = v.get<long long>();
      if (n < INT_MIN || n > INT_MAX) return typeError(v, "variant", key);
      (util::EqualFold(key, "Order") ? out.Order : out.Speed) = static_cast<int>(n);
      return {};
    }
    if (util::EqualFold(key, "IsLoop")) {
      if (!v.is_boolean()) return typeError(v, "variant", key);
      out.IsLoop = v.get<bool>();
    }
    return {};
  });
}

template <typename T, typename F>
util::Status decodeArray(const json& v, std::vector<T>& out, std::string_view what, std::string_view key,
                         F&& decodeOne) {
  if (!v.is_array()) return typeError(v, what, key);
  out.clear();
  for (const auto& item : v) {
    T t;
    if (!item.is_null())
      TRY(decodeOne(item, t));
    out.push_back(std::move(t));
  }
  return {};
}

util::Status decodeLayer(const json& obj, Layer& out) {
  return forMembers(obj, "layer", [&](const std::string& key, const json& v) -> util::Status {
    if (util::EqualFold(key, "ID")) return getString(v, out.ID, "layer", key);
    if (util::EqualFold(key, "Variants")) return decodeArray(v, out.Variants, "layer", key, decodeVariant);
    return {};
  });
}

util::Status decodeAction(const json& obj, Action& out) {
  return forMembers(obj, "action", [&](const std::string& key, const json& v) -> util::Status {
    if (util::EqualFold(key, "ID")) return getString(v, out.ID, "action", key);
    if (util::EqualFold(key, "Variants")) {
      return forMembers(v, "action variants", [&](const std::string& layer, const json& variant) -> util::Status {
        return getString(variant, out.Variants[layer], "action variants", layer);
      });
    }
    return {};
  });
}

}  // namespace

const Variant& Layer::Current() const {
  static const Variant none;
  for (const auto& v : Variants)
    if (!CurrentName.empty() && v.ID == CurrentName) return v;
  return none;
}

util::Status Layer::update(std::string_view cakeName, int speed) {
  for (auto& v : Variants) {
    if (!CurrentName.empty() && v.ID == CurrentName) {
      if (!v.animation) {
        auto a = util::NewAnimation(fmt::format("images/cakes/{}/{}/{}", cakeName, ID, v.ID), v.Speed, v.IsLoop);
        if (!a) return util::WrapFail(a.error(), "failed to load variant {} of layer {}", v.ID, ID);
        a->Init();
        v.animation = std::move(*a);
      }
      v.animation->Update(speed);
    } else if (v.animation) {
      v.animation->Init();
    }
  }
  return {};
}

void Cake::updateCurrentVariants(const std::vector<std::string>& cmds) {
  // clear() keeps the strings' storage, so a steady selection allocates nothing.
  for (auto& layer : Layers) {
    layer.CurrentName.clear();
    layer.CausedBy.clear();
  }
  for (const auto& action : Actions) {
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
  forEachInOrder(Layers, [&](const Variant& v) { out.push_back({&v.animation->Current().Image, v.Order}); });
  return out;
}

util::Result<Cake> Decode(std::string_view text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    return util::Fail(e.what());
  }
  Cake cake;
  auto st = forMembers(j, "cake", [&](const std::string& key, const json& v) -> util::Status {
    if (util::EqualFold(key, "Layers")) return decodeArray(v, cake.Layers, "cake", key, decodeLayer);
    if (util::EqualFold(key, "Actions")) return decodeArray(v, cake.Actions, "cake", key, decodeAction);
    return {};
  });
  if (!st) return std::unexpected(st.error());
  return cake;
}

util::Result<Cake> Load(std::string_view name) {
  TRY_ASSIGN(auto text, lib::ReadFile(fmt::format("images/cakes/{}/config.json", name)));
  auto cake = Decode(text);
  if (!cake) return cake;
  cake->Name = std::string(name);
  return cake;
}

}  // namespace game::cake
