#include "platform/sdl/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

// Each step is the events gathered before one update ("d" down, "u" up),
// then what that update reads: the left button and the Z key alike.
struct Case {
  std::string name;
  std::vector<std::string> steps;
  std::vector<bool> reads;
};

TEST(DeviceState, ButtonsAndKeysReadAsARecordedPlay) {
  const std::vector<Case> cases = {
      {"held over updates, released on its own update", {"d", "", "u", ""}, {true, true, false, false}},
      {"pressed and released before one update", {"du", ""}, {true, false}},
      {"released, pressed again before one update", {"d", "ud", ""}, {true, true, true}},
      {"a release with nothing down", {"u", ""}, {false, false}},
  };
  for (const auto& c : cases) {
    DeviceState mouse, keys;
    const int z = keyIndex(SDLK_z);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      for (char e : c.steps[i]) {
        mouse.button(SDL_BUTTON_LEFT, e == 'd');
        keys.key(z, e == 'd');
      }
      EXPECT_EQ(mouse.take().leftDown, c.reads[i]) << c.name << ", update " << i + 1;
      EXPECT_EQ(keys.take().keyDown[z], c.reads[i]) << c.name << ", update " << i + 1 << " (key)";
    }
  }
}

}  // namespace
}  // namespace platform::sdl
