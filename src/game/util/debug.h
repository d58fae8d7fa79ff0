#pragma once
// Debug mode: switched on by the DEBUG variable (also from ".env").
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"

namespace util {

bool IsDebug();       // DEBUG is "1", "TRUE", "true" or "noprint"
bool IsDebugPrint();  // DEBUG is "1", "TRUE" or "true"
bool IsCursorHidden();  // debug mode and HIDE_CURSOR is "1"

// The debug keys of this update's input.
bool DebugSkipToNextScene(const platform::InputSnapshot& in);
struct DebugSlot {
  int slot = 0;
  bool found = false;
};
DebugSlot DebugLoad(const platform::InputSnapshot& in);  // F1..F4
DebugSlot DebugSave(const platform::InputSnapshot& in);  // F5..F8

struct DebugPrint {
  std::vector<std::string> Lines;
  // Shown below Lines until cleared (a live reload that failed).
  std::vector<std::string> Errors;
  void Update(const platform::InputSnapshot& in);
  void Draw(platform::Screen& screen) const;
};

}  // namespace util
