#pragma once
// What the frame loop drives: keeps the window in step with the settings and
// passes updates and draws to the scene manager.
#include <memory>
#include <optional>

#include "game/scene/scene_manager.h"
#include "game/util/record.h"
#include "platform/app.h"

namespace game::scene {

class Game : public platform::Game {
 public:
  Game();
  ~Game() override;
  util::Status Update(const platform::InputSnapshot& input) override;
  void Draw(platform::Screen& screen) override;
  std::pair<int, int> Layout(int outsideWidth, int outsideHeight) override;

  // The player's quit on the title: logs "game exited by player" and asks
  // the frame loop to end after this update (the process then exits with
  // status 0, that line being the last of the log).
  void Quit();
  // Whether the last update asked to end; each update starts without.
  bool QuitRequested() const override { return quit_; }

  std::unique_ptr<scene::SceneManager> SceneManager;

  // Called after the scene manager exists (first update); the replay tool
  // uses it to observe scene changes.
  std::function<void(scene::SceneManager&)> OnSceneManagerCreated;

 private:
  // With RECORD=1: the input of every update, from the first on.
  void record(const platform::InputSnapshot& input);
  bool recordChecked_ = false;
  std::optional<util::InputRecorder> recorder_;
  bool quit_ = false;
};

// The fault guard's report: "panic: <what>", the stack lines, "panic and game
// exited"; then exit status 1.
[[noreturn]] void ReportFault(const std::string& text, const std::vector<util::StackFrame>& stack);

}  // namespace game::scene
