#pragma once
// Text drawing with the embedded bitmap font.
#include <string>

#include "platform/graphics.h"

namespace platform {

// The framework's debug text printer: small white text at screen pixels.
void DrawDebugText(Screen& screen, const std::string& text, int x, int y);

}  // namespace platform
