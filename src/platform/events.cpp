/*
 * Keeps one global listener and passes each emitted event to it, if set.
 */
#include "platform/events.h"

namespace platform {
namespace {
EventListener listener;
}
void SetEventListener(EventListener l) { listener = std::move(l); }
void EmitEvent(const std::string& event) {
  if (listener) listener(event);
}
}  // namespace platform
