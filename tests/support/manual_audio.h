#pragma once
// Audio tests: the process's context renders only when a test mixes, the
// sound fixtures are the asset tree, and emitted events are recorded.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/fs.h"
#include "platform/audio.h"
#include "platform/events.h"

namespace testsupport {

class ManualAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::audio::NewManualContext(platform::audio::kSampleRate);
    lib::MountDirectory(YORIE_SOURCE_DIR "/tests/fixtures/audio");
  }
  static void TearDownTestSuite() { lib::MountDirectory(""); }

  void SetUp() override {
    platform::SetEventListener([this](const std::string& e) { events.push_back(e); });
  }
  void TearDown() override {
    platform::SetEventListener(nullptr);
    drain();
  }

  // The next `frames` stereo frames of the mix.
  static std::vector<std::int16_t> mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    platform::audio::CurrentContext()->Mix(out.data(), frames);
    return out;
  }
  // Lets the players still sounding run out, so the next test starts silent.
  static void drain() {
    for (int i = 0; i < 200 && platform::audio::CurrentContext()->ActivePlayers() > 0; ++i) mix(44100);
  }

  std::vector<std::string> events;
};

}  // namespace testsupport
