/*
 * Runs each frame: records the input when recording is on, creates the scene manager on the first
 * update with "launch" as its first scene, sizes the window from the settings, then hands the
 * update to the scene manager. Faults thrown anywhere under an update are caught here and end the
 * process through ReportFault.
 */
#include "game/scene/game.h"

#include <cstdlib>

#include "game/constant/constant.h"
#include "game/layout/screen/screen.h"
#include "game/settings/settings.h"
#include "base/log.h"
#include "game/util/random.h"
#include "game/util/version.h"

namespace game::scene {

Game::Game() = default;
Game::~Game() = default;

void ReportFault(const std::string& text, const std::vector<util::StackFrame>& stack) {
  util::log::Printf("panic: {}", text);
  for (std::size_t i = 0; i < stack.size(); ++i)
    util::log::Printf("======> {}: {}:{}", i, stack[i].file, stack[i].line);
  util::log::Print("panic and game exited");
  util::Exit(1);
}

void Game::record(const platform::InputSnapshot& input) {
  // The recording check runs once, on the first update; recorder_ stays empty when recording is
  // off or the recorder failed to start, so later updates record nothing.
  if (!recordChecked_) {
    recordChecked_ = true;
    if (util::IsRecording()) {
      const char* debug = std::getenv("DEBUG");
      util::RecordHead head{util::RandomSeed(), settings::Encode(settings::Current), platform::MonitorWidth(),
                            util::ProgramVersion(), debug ? debug : ""};
      if (auto r = util::InputRecorder::Start(head); !r) {
        util::log::Print(r.error().Text());  // the game plays on unrecorded
      } else {
        recorder_.emplace(std::move(*r));
        util::log::Printf("recording the play to {}", recorder_->Path());
      }
    }
  }
  if (recorder_) recorder_->Record(input);
}

util::Status Game::Update(const platform::InputSnapshot& input) {
  auto& s = settings::Current;
  // Cleared before the scenes run, so only a Quit during this update leaves it set for the frame
  // loop.
  quit_ = false;
  record(input);
  try {
    if (!SceneManager) {
      SceneManager = std::make_unique<scene::SceneManager>();
      // The hook runs before the first GoTo, so it is in place before any scene change.
      if (OnSceneManagerCreated) OnSceneManagerCreated(*SceneManager);
      SceneManager->GoTo("launch", "");
    }
    auto size = layout::CurrentResolution();
    platform::SetWindowSize(size.Width, size.Height);
    platform::SetFullscreen(s.Fullscreen);
    if (s.Fullscreen) {
      // A monitor of one of our widths is drawn at its own size; any other
      // keeps the last resolution.
      for (const auto& size : constant::AllScreenSizes)
        if (size.Width == platform::MonitorWidth()) s.Resolution = size.Text;
    } else {
      // Windowed play always takes the resolution kept for windowed mode.
      s.Resolution = s.WindowedResolution;
    }
    return SceneManager->Update(*this, input);
  } catch (const util::Fault& f) {
    ReportFault(f.what(), f.Stack());
  } catch (const std::exception& e) {
    ReportFault(e.what(), {});
  }
}

// Quitting is the player's normal way out, not a failure: the loop that
// runs the game ends it with status 0.
void Game::Quit() {
  util::log::Print("game exited by player");
  quit_ = true;
}

void Game::Draw(platform::Screen& screen) {
  if (SceneManager) SceneManager->Draw(screen);
}

std::pair<int, int> Game::Layout(int, int) {
  auto r = layout::CurrentResolution();
  return {r.Width, r.Height};
}

}  // namespace game::scene
