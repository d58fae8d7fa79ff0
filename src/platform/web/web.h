#pragma once
// The page around the game: what the window code asks of it and tells it.
// The page's script (web/index.html) answers.
#include <string>

namespace platform::web {

// The width of the screen the page is shown on, in CSS pixels.
int MonitorWidth();
// The page was opened by the browser test: updates run when it says, not
// by the clock.
bool TestClock();
// The page prints the game's events (the browser test reads them).
bool PrintEvents();
// The first frame is about to be drawn: the loading card can go.
void Started();
// The game ended with an error (its text); the page says so.
void Ended(const std::string& why);
// After each update: files written since the last one go to the browser's
// storage (IndexedDB) now and then.
void AfterUpdate();
// The player quit: the files go to storage and the page shows its goodbye.
void Goodbye();
// One update under the test's clock: false once the game has ended.
bool StepForTest();
// The test hands the clock back to the page (it measures a page at rest).
void FreeClock();

}  // namespace platform::web
