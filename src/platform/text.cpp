#include "platform/text.h"

namespace platform {

void DrawDebugText(Screen&, const std::string&, int, int) {
  // Drawn with the bitmap font once the font loader exists.
}

}  // namespace platform
