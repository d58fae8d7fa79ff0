#pragma once
// What the mixer (audio_mix.cpp) and the device (audio_device.cpp) share:
// the players' cores, the rings between the game and audio threads, and the
// context's state. Not for use outside src/platform.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/audio.h"

namespace platform::audio {

namespace mix {

enum State : int { kIdle, kPlaying, kEnded, kClosed };

// A fixed ring for one writer thread and one reader thread.
template <typename T, std::size_t N>
class Ring {
 public:
  bool Push(T v) {
    std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    slots_[head % N] = v;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  bool Pop(T& v) {
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    v = slots_[tail % N];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, N> slots_{};
  std::atomic<std::size_t> head_{0}, tail_{0};
};

constexpr std::size_t kMaxPlayers = 1024;
constexpr int kChunkFrames = 1024;

}  // namespace mix

struct Player::Core {
  std::unique_ptr<Stream> stream;  // the audio side's once started
  std::atomic<float> volume{1.0f};
  std::atomic<int> state{mix::kIdle};
  float applied = -1;  // audio side: the gain the last buffer ended on
};

struct Context::Impl {
  SDL_AudioDeviceID device = 0;
  mix::Ring<Player::Core*, mix::kMaxPlayers> added;  // game -> audio
  mix::Ring<Player::Core*, mix::kMaxPlayers> done;   // audio -> game
  // Game side: keeps every started core alive until the audio side lets go,
  // so the audio thread never frees memory.
  std::vector<std::shared_ptr<Player::Core>> live;
  // Audio side, allocated up front.
  std::vector<Player::Core*> mixing;
  std::vector<float> acc = std::vector<float>(mix::kChunkFrames * 2);
  std::vector<std::uint8_t> scratch = std::vector<std::uint8_t>(mix::kChunkFrames * kBytesPerFrame);
  std::atomic<int> active{0};
};

}  // namespace platform::audio
