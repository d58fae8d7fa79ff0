// The room: background with its fade and quake, the survivors' figures with
// their bubbles, the inventory, the dragged item and the music player.
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/drawer/day/day.h"
#include "game/drawer/day/internal.h"
#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/util/fade.h"

namespace game::drawer {

namespace {

// The fade in or out spans 30 ticks of bgTick_.
constexpr int kBGFadeTicks = 30;
constexpr int kShortQuakeTicks = 8;  // "heavy" and "light" shake on ticks 1 to 7

bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Loads both images of each present item the first time it appears. If a load fails, the update
// returns before the emplace, so the item is tried again on the next update.
util::Status Day::updateItems() {
  for (const auto& item : state_->Cast.Inventory) {
    if (!item.IsPresent || itemMap_.contains(item.ID)) continue;
    TwoImages images;
    TRY(dayinternal::Assign(images.normal, util::LoadImage("images/room/items/" + item.ID + "_normal.png")));
    TRY(dayinternal::Assign(images.highlighted, util::LoadImage("images/room/items/" + item.ID + "_selected.png")));
    itemMap_.emplace(item.ID, std::move(images));
  }
  return {};
}

util::Status Day::updateFigures() {
  for (const auto& sv : state_->Cast.Survivors) {
    // The player character never gets a figure in the room.
    if (!sv.IsPresent || sv.ID == state_->Cast.PlayerCharacter || figureMap_.contains(sv.ID)) continue;
    TwoImages images;
    TRY(dayinternal::Assign(images.normal, util::LoadImage("images/room/sd/" + sv.ID + "_normal.png")));
    TRY(dayinternal::Assign(images.highlighted, util::LoadImage("images/room/sd/" + sv.ID + "_selected.png")));
    figureMap_.emplace(sv.ID, std::move(images));
  }
  return {};
}

void Day::updateRoomTimers() {
  // bgTick_'s name holds the background's script ID in decimal. When a new script is shown, the
  // timer is zeroed so its fade or quake starts from the beginning.
  if (!dayinternal::SameNumber(bgTick_.name, state_->Stage.BG.ScriptID)) {
    dayinternal::Rename(bgTick_, state_->Stage.BG.ScriptID);
  }
  bgTick_.Advance(1);
  display_.playing.Update(1);
}

// Offset is sin(t) times the quake size, scaled. "heavy" (40) and "light" (20) shake only while t
// < 8, and "long" shakes at 40 with no end. For example, heavy at t = 1 and scale 1 gives sin(1) ×
// 40 ≈ 33.7 pixels.
double Day::RoomDy() const {
  const auto& bg = state_->Stage.BG;
  if (bg.Effect != "quake") return 0;
  const int t = bgTick_.t;
  double size = 0;
  if (bg.Option == "heavy" && t < kShortQuakeTicks) size = 40;
  if (bg.Option == "light" && t < kShortQuakeTicks) size = 20;
  if (bg.Option == "long") size = 40;
  return std::sin(static_cast<double>(t)) * size * layout::Scale();
}

void Day::drawRoom(platform::Screen& screen) const {
  // A "black" background skips everything below, including the popup and the fade.
  if (state_->Stage.BG.Name == "black") return;
  const double dy = RoomDy();
  auto room = layout::Option();
  room.geo.Translate(0, dy);
  screen.DrawImage(background_, room);
  if (state_->Scripter.SelectState != scripter::Pending::Nothing) drawFigures(screen, room);
  drawInventory(screen, room);
  // The popup gets dy so that its panel follows the quake.
  if (state_->PickStatus() == state::PickStage::Choosing) gift_->DrawPopup(screen, *state_, input_.HoveredItem, dy);
  // The fade is drawn last, over everything the room contains.
  if (state_->Stage.BG.Effect == "fade") {
    if (state_->Stage.BG.Option == "in") util::DrawFadeIn(screen, bgTick_, kBGFadeTicks);
    if (state_->Stage.BG.Option == "out") util::DrawFadeOut(screen, bgTick_, kBGFadeTicks);
  }
}

void Day::drawFigures(platform::Screen& screen, const platform::DrawOptions& room) const {
  const double s = layout::Scale();
  const auto selectState = state_->Scripter.SelectState;
  const bool dragging = state_->PickStatus() == state::PickStage::Dragging;
  for (const auto& sv : state_->Cast.Survivors) {
    auto it = figureMap_.find(sv.ID);
    if (it == figureMap_.end() || !sv.IsPresent || contains(state_->Cast.HiddenCharacters, sv.ID)) continue;
    const bool talkable = selectState == scripter::Pending::Select && state_->Scripter.IsTalkable(sv.ID);
    // During a drag, every figure is highlighted as a drop target. Outside a drag, only the
    // talkable figures are highlighted.
    const bool highlighted = talkable || dragging;
    const auto& pos = resource::GetFace(sv.ID).Position;
    auto op = room;
    op.geo.Translate(pos.Left * s, pos.Top * s);
    // Only a highlighted figure that the cursor is over jitters.
    if (highlighted && sv.ID == input_.HoveredSurvivor) {
      auto [jx, jy] = hoverOffset();
      op.geo.Translate(jx, jy);
    }
    screen.DrawImage(highlighted ? it->second.highlighted : it->second.normal, op);
    if (talkable) {
      auto bubble = op;
      bubble.geo.Translate(4 * s, -36 * s);
      screen.DrawImage(normalBubble_, bubble);
    }
  }
}

void Day::drawInventory(platform::Screen& screen, const platform::DrawOptions& room) const {
  const double s = layout::Scale();
  const auto pick = state_->PickStatus();
  const bool pending = state_->Scripter.SelectState != scripter::Pending::Nothing;
  const std::string& dragged = state_->Gift.DragAndDrop.Item;
  for (const auto& item : state_->Cast.Inventory) {
    auto it = itemMap_.find(item.ID);
    // The dragged item is left out of its place here and drawn after the loop, on top of the
    // others.
    if (it == itemMap_.end() || !item.IsPresent || item.ID == dragged) continue;
    // Items glow only while a select is pending: all of them while choosing, or just the selected
    // one otherwise.
    const bool glow = pending && (pick == state::PickStage::Choosing || item.ID == state_->Gift.Pick.SelectedItem);
    const auto& pos = resource::GetItem(item.ID).Position;
    auto op = room;
    op.geo.Translate(pos.Left * s, pos.Top * s);
    screen.DrawImage(glow ? it->second.highlighted : it->second.normal, op);
    if (item.ID == "ipod") drawDisplay(screen, op);
  }
  if (dragged.empty()) return;
  auto it = itemMap_.find(dragged);
  if (it == itemMap_.end()) return;
  const auto& dd = state_->Gift.DragAndDrop;
  const bool dropped = pick == state::PickStage::Confirming || pick == state::PickStage::Confirmed;
  const auto [carriedX, carriedY] = dd.KeyPoint.value_or(std::pair{cursorX_, cursorY_});
  // Once dropped, the item stays at the drop point. Before that it follows KeyPoint when one is
  // set, or else the cursor.
  const int x = dropped ? dd.SelectOverCursorX : carriedX;
  const int y = dropped ? dd.SelectOverCursorY : carriedY;
  auto [jx, jy] = hoverOffset();
  auto op = room;
  // Subtracting the cursor offset keeps the point where the item was grabbed under the cursor.
  op.geo.Translate(x - dd.CursorOffsetX + jx, y - dd.CursorOffsetY + jy);
  screen.DrawImage(it->second.highlighted, op);
  if (dragged == "ipod") drawDisplay(screen, op);
}

void Day::drawDisplay(platform::Screen& screen, const platform::DrawOptions& at) const {
  // While a select is pending, the player shows its error image instead of the playing animation;
  // the image is highlighted while choosing or when the player is the selected item.
  if (state_->Scripter.SelectState != scripter::Pending::Nothing) {
    const bool alarm = state_->PickStatus() == state::PickStage::Choosing || state_->Gift.Pick.SelectedItem == "ipod";
    screen.DrawImage(alarm ? display_.highlightError : display_.normalError, at);
    return;
  }
  display_.playing.Draw(screen, at);
}

std::pair<int, int> Day::hoverOffset() const {
  const int r = jitter_.Int(60);
  const int q = jitter_.Int(200);
  // Each axis moves only on a few draws: x by r − 8 when r < 9, so r = 3 gives −5; y by q − 8 when
  // q < 18, so q = 17 gives +9.
  return {r < 9 ? r - 8 : 0, q < 18 ? q - 8 : 0};
}

}  // namespace game::drawer
