/*
 * Loads the three pointer animations lazily and picks one by a tick state: "down" on the first
 * frame of a left press, "up" on release, "" otherwise. It draws the chosen animation scaled and
 * centred on the pointer.
 */
#include "game/scene/cursor.h"

#include <utility>

#include "game/layout/screen/screen.h"
#include "game/util/debug.h"
#include "platform/input.h"

namespace game::scene {

util::Status Cursor::Load() {
  // Keep nothing of a half-done load: a later update retries all three.
  TRY_ASSIGN_WRAP(auto n, util::NewAnimation("images/ui/cursor/normal", 2, true), "failed to load normal cursor");
  TRY_ASSIGN_WRAP(auto d, util::NewAnimation("images/ui/cursor/mousedown", 2, true), "failed to load mousedown cursor");
  TRY_ASSIGN_WRAP(auto u, util::NewAnimation("images/ui/cursor/mouseup", 2, true), "failed to load mouseup cursor");
  normal = std::move(n);
  mousedown = std::move(d);
  mouseup = std::move(u);
  return {};
}

const util::Animation* Cursor::Current() const {
  if (!normal) return nullptr;
  // A loaded `normal` means the other two are loaded too, since Load assigns all three only after
  // every one was built.
  if (mouseTick.name == "up") return &*mouseup;
  if (mouseTick.name == "down") return &*mousedown;
  return &*normal;
}

util::Animation* Cursor::current() { return const_cast<util::Animation*>(std::as_const(*this).Current()); }

util::Status Cursor::Update(const platform::InputSnapshot& in) {
  if (!normal)
    TRY(Load());
  cx = in.cursorX;
  cy = in.cursorY;
  if (in.left.released)
    mouseTick.Change("up");
  else if (in.left.duration == 1)
    mouseTick.Change("down");
  mouseTick.Advance(1);
  // The released look ends once IsOnce(8) holds on its tick and goes back to normal; "down" has no
  // such end and lasts until release.
  if (mouseTick.name == "up" && mouseTick.IsOnce(8)) mouseTick.Change("");
  current()->Update(1);
  return {};
}

void Cursor::Draw(platform::Screen& screen) const {
  if (util::IsCursorHidden()) return;
  const util::Animation* a = Current();
  if (!a) return;
  // Frames are 16 pixels: doubled above 720p, centred on the pointer.
  int s = layout::CurrentResolution() == layout::k1280x720 ? 1 : 2;
  platform::DrawOptions opts;
  // At 1280x720, s is 1 and the frame's corner is at cx-8. Otherwise s is 2, the corner is at
  // cx-16, and the 32-pixel frame stays centred.
  opts.geo.Scale(s, s).Translate(cx - 8 * s, cy - 8 * s);
  opts.color = platform::Color::White().Scaled(0.9f);
  a->Draw(screen, opts);
}

}  // namespace game::scene
