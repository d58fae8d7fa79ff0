#include "game/windowstate/menustate/menustate.h"

#include <fmt/format.h>

#include "base/log.h"
#include "game/layout/window/window.h"
#include "platform/input.h"

namespace game::menustate {

std::string_view ModeName(MenuMode mode) {
  switch (mode) {
    case MenuMode::Closed: return "";
    case MenuMode::Save: return "save";
    case MenuMode::Load: return "load";
    case MenuMode::Settings: return "settings";
  }
  return "";
}

std::optional<MenuMode> MenuModeNamed(std::string_view name) {
  for (MenuMode m : {MenuMode::Save, MenuMode::Load, MenuMode::Settings})
    if (ModeName(m) == name) return m;
  return std::nullopt;
}

namespace {
bool cursorIn(const platform::InputSnapshot& in, const layout::Box& b) {
  return b.Contains(in.cursorX, in.cursorY);
}
}  // namespace

int Menu::getHoveredSlot(const platform::InputSnapshot& in) const {
  auto slots = layout::MenuSlots();
  for (int row = 0; row < static_cast<int>(slots.size()); ++row) {
    if (cursorIn(in, slots[row])) return CurrentPage * kSlotsPerPage + row + 1;
  }
  return 0;
}

int Menu::GetHoveredPage(const platform::InputSnapshot& in) const {
  auto pages = layout::Pagination();
  for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
    if (cursorIn(in, pages[k])) return k + 1;
  }
  return 0;
}

std::pair<settings::Row, bool> Menu::GetHoveredSettingsArrow(const platform::InputSnapshot& in) const {
  auto arrows = layout::SettingsArrowIcons();
  for (int i = 0; i < static_cast<int>(arrows.size()); ++i) {
    const auto row = static_cast<settings::Row>(i + 1);
    if (cursorIn(in, arrows[i].Left)) return {row, true};
    if (cursorIn(in, arrows[i].Right)) return {row, false};
  }
  return {settings::Row::None, false};
}

bool Menu::IsXIconHovered(const platform::InputSnapshot& in) const { return cursorIn(in, kXIconBox); }
bool Menu::IsOutOfBoxHovered(const platform::InputSnapshot& in) const { return !cursorIn(in, kPanelBox); }

bool Menu::IsSlotValid(int slotNo) const {
  const savedata::Slot* slot = Slots ? Slots->Find(slotNo) : nullptr;
  return slot && !slot->Damaged && slot->SavedAt != savedata::Time{};
}

bool Menu::IsSlotDamaged(int slotNo) const {
  const savedata::Slot* slot = Slots ? Slots->Find(slotNo) : nullptr;
  return slot && slot->Damaged;
}

std::vector<util::FocusItem> Menu::FocusItems() const {
  std::vector<util::FocusItem> items;
  const auto rows = layout::MenuSlots();
  if (IsSlotPage()) {
    for (int j = 0; j < kSlotsPerPage; ++j)
      items.push_back({fmt::format("slot {}", CurrentPage * kSlotsPerPage + j + 1), layout::ToFocus(rows[j])});
    const auto pages = layout::Pagination();
    for (int k = 0; k < kPages; ++k) items.push_back({fmt::format("page {}", k + 1), layout::ToFocus(pages[k])});
  } else if (Mode == MenuMode::Settings) {
    // A row's ring hugs its label and arrows, inside the row's share of the panel.
    const auto settingsRows = layout::SettingsRows();
    for (int i = 0; i < settings::kRows; ++i) {
      const auto& r = settingsRows[i];
      const layout::Box inner{r.Left + 8, r.Top + 10, r.Right - 8, r.Bottom - 10};
      items.push_back({settings::AllRowTexts()[i].Label, layout::ToFocus(inner)});
    }
  }
  if (IsOpen()) items.push_back({"close", layout::ToFocus(kXIconBox)});
  return items;
}

void Menu::show(std::string message) {
  Message = std::move(message);
  messageTick.Reset();
}

void Menu::exit() {
  Mode = MenuMode::Closed;
  Message.clear();
  CurrentPage = 0;
  Focus.Clear();
  modeTick.Change(MenuMode::Closed);
}

util::Status Menu::Update(const frame::Frame& f) {
  modeTick.Advance(1);
  const bool slotPage = IsSlotPage();
  if (Mode != modeTick.phase) {
    if (slotPage) {
      // A fresh list: drawer copies taken before keep the list they showed.
      Slots = std::make_shared<SlotList>();
      Slots->Reread();
    }
    modeTick.Change(Mode);
    Focus.Clear();
  }
  if (slotPage && Slots) {
    Slots->ReadSome();
    if (!Slots->Notice.empty()) show(std::exchange(Slots->Notice, ""));
  }
  messageTick.Advance(1);
  if (!Message.empty() && messageTick.Elapsed() >= kMessageTicks) Message.clear();

  if (Confirm) {
    auto answer = confirmstate::UpdateOpen(Confirm, f);
    if (!answer || !answer->Yes()) return {};
    if (answer->ID == "overwrite-load") {
      LoadSlot = SubmittedLoadSlot;
      SubmittedLoadSlot = 0;
    } else if (answer->ID == "overwrite-save") {
      SaveSlot = SubmittedSaveSlot;
      SubmittedSaveSlot = 0;
    }
    return {};
  }

  // The click or key that opened the page does not act in it.
  if (modeTick.Elapsed() < 1) return {};
  const auto& in = f.Input;
  keys(in);
  if (IsOpen() && in.left.released) click(in);
  return {};
}

void Menu::keys(const platform::InputSnapshot& in) {
  if (util::BackPressed(in)) {
    exit();
    return;
  }
  Focus.FollowPointer(in);
  const auto items = FocusItems();
  const auto move = util::FocusStepOf(in);
  const bool onRow = Mode == MenuMode::Settings && Focus.Index >= 0 && Focus.Index < settings::kRows;
  if (onRow && (move == util::FocusStep::Left || move == util::FocusStep::Right)) {
    Focus.pointerX = in.cursorX;
    Focus.pointerY = in.cursorY;
    changeSetting(static_cast<settings::Row>(Focus.Index + 1), move == util::FocusStep::Left);
  } else {
    Focus.Move(in, move, items, "menu");
  }
  const auto on = Focus.On(items);
  if (!on || !util::ActivatePressed(in)) return;
  Message.clear();
  if (on->Name == "close") {
    exit();
  } else if (IsSlotPage() && Focus.Index < kSlotsPerPage) {
    chooseSlot(CurrentPage * kSlotsPerPage + Focus.Index + 1);
  } else if (IsSlotPage()) {
    CurrentPage = Focus.Index - kSlotsPerPage;
  } else if (onRow) {
    // Return steps a row forward, as its right arrow does.
    changeSetting(static_cast<settings::Row>(Focus.Index + 1), false);
  }
}

void Menu::click(const platform::InputSnapshot& in) {
  if (IsXIconHovered(in) || IsOutOfBoxHovered(in)) {
    exit();
    return;
  }
  Message.clear();
  if (IsSlotPage()) {
    if (int s = getHoveredSlot(in); s != 0) chooseSlot(s);
    if (int p = GetHoveredPage(in); p != 0) CurrentPage = p - 1;
    return;
  }
  if (Mode == MenuMode::Settings) {
    auto [row, isLeft] = GetHoveredSettingsArrow(in);
    changeSetting(row, isLeft);
  }
}

void Menu::chooseSlot(int s) {
  // A slot not read yet takes no click: what it holds is not known.
  if (!Slots || !Slots->IsRead(s)) return;
  if (Mode == MenuMode::Load) {
    if (IsSlotDamaged(s)) {
      // Asked all the same: the load checks the file again and is
      // refused with a message, leaving the running game as it is.
      LoadSlot = s;
    } else if (!IsSlotValid(s)) {
      return;
    } else if (HasCurrentData) {
      Confirm = confirmstate::NewConfirm("overwrite-load");
      SubmittedLoadSlot = s;
    } else {
      LoadSlot = s;
    }
  } else if (!HasCurrentData || (!IsSlotValid(s) && !IsSlotDamaged(s))) {
    SaveSlot = s;
  } else {
    // A used slot, or a damaged one that may still be dear to the player.
    Confirm = confirmstate::NewConfirm("overwrite-save");
    SubmittedSaveSlot = s;
  }
}

void Menu::changeSetting(settings::Row row, bool isLeft) {
  // No row changes nothing but still stores the file. A file that cannot
  // be written is not worth ending the game: the change holds in memory,
  // and the player is told.
  if (auto st = settings::Change(row, isLeft); !st) {
    util::log::Printf("failed to save settings: {}", st.error().Text());
    show("settings_failed");
  }
}

}  // namespace game::menustate
