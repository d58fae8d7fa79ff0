#include "game/windowstate/menustate/menustate.h"

#include "base/log.h"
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

void Menu::show(std::string message) {
  Message = std::move(message);
  messageTick.Reset();
}

void Menu::exit() {
  Mode = MenuMode::Closed;
  Message.clear();
  CurrentPage = 0;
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

  if (modeTick.Elapsed() >= 1 && f.Input.left.released) click(f.Input);
  return {};
}

void Menu::click(const platform::InputSnapshot& in) {
  if (IsXIconHovered(in) || IsOutOfBoxHovered(in)) {
    exit();
    return;
  }
  Message.clear();
  if (IsSlotPage()) {
    // A slot not read yet takes no click: what it holds is not known.
    if (int s = getHoveredSlot(in); s != 0 && Slots && Slots->IsRead(s)) {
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
    if (int p = GetHoveredPage(in); p != 0) CurrentPage = p - 1;
    return;
  }
  if (Mode == MenuMode::Settings) {
    auto [row, isLeft] = GetHoveredSettingsArrow(in);
    // No row changes nothing but still stores the file. A file that cannot
    // be written is not worth ending the game: the change holds in memory,
    // and the player is told.
    if (auto st = settings::Change(row, isLeft); !st) {
      util::log::Printf("failed to save settings: {}", st.error().Text());
      show("settings_failed");
    }
  }
}

}  // namespace game::menustate
