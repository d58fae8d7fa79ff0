#pragma once
// Debug mode: switched on by the DEBUG variable (also from ".env").
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace util {

bool IsDebug();       // DEBUG is "1", "TRUE", "true" or "noprint"
bool IsDebugPrint();  // DEBUG is "1", "TRUE" or "true"
bool IsCursorHidden();  // debug mode and HIDE_CURSOR is "1"

bool DebugSkipToNextScene();
struct DebugSlot {
  int slot = 0;
  bool found = false;
};
DebugSlot DebugLoad();  // F1..F4
DebugSlot DebugSave();  // F5..F8

struct DebugPrint {
  std::vector<std::string> Lines;
  // Shown below Lines until cleared (a live reload that failed).
  std::vector<std::string> Errors;
  void Update();
  void Draw(platform::Screen& screen) const;
};

}  // namespace util
