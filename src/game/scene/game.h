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
  util::Status Update() override;
  void Draw(platform::Screen& screen) override;
  std::pair<int, int> Layout(int outsideWidth, int outsideHeight) override;

  // Ends the game at the player's request (quit on the title): the log line
  // "game exited by player" as the last log line, then exit status 0.
  [[noreturn]] void Quit();

  std::unique_ptr<scene::SceneManager> SceneManager;

  // Called after the scene manager exists (first update); the replay tool
  // uses it to observe scene changes.
  std::function<void(scene::SceneManager&)> OnSceneManagerCreated;

 private:
  // With RECORD=1: the input of every update, from the first on.
  void record();
  bool recordChecked_ = false;
  std::optional<util::InputRecorder> recorder_;
};

// The fault guard's report: "panic: <what>", the stack lines, "panic and game
// exited"; then exit status 1.
[[noreturn]] void ReportFault(const std::string& text, const std::vector<util::StackFrame>& stack);

}  // namespace game::scene
