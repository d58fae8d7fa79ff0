#pragma once
#include "base/errors.h"

namespace game {

// Steps 1 to 8 of start-up, shared by the game and the headless runner: the
// log, ".env", settings, the window's title/pointer/rate, the UI texts; in
// debug mode, the asset tree on disk that ASSETS names.
// Fatal start-up failures log and exit as the game does.
util::Status StartUp();

}  // namespace game
