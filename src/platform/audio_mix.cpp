// Mixing on the audio thread: players handed over through a lock-free ring,
// summed with their gains into the output buffer.
#include <algorithm>

#include "platform/audio_mix.h"

namespace platform::audio {

using namespace mix;

// Called from the SDL callback with the device's buffer, counted in stereo 16-bit frames.
void Context::Mix(std::int16_t* out, int frames) { render(out, frames); }

// Skips each playing stream forward instead of reading it; nothing is mixed.
void Context::Advance(int frames) { render(nullptr, frames); }

// With out == nullptr the sounds move on without being decoded or summed.
void Context::render(std::int16_t* out, int frames) {
  Impl& m = *impl_;
  // Adopts cores started on the game thread, capped so push_back stays within the capacity
  // reserved for mixing.
  Player::Core* c = nullptr;
  while (m.mixing.size() < kMaxPlayers && m.added.Pop(c)) m.mixing.push_back(c);

  while (frames > 0) {
    // Chunks fit acc and scratch: 2500 frames run as 1024, 1024 and 452.
    int n = std::min(frames, kChunkFrames);
    if (out) std::fill(m.acc.begin(), m.acc.begin() + 2 * n, 0.0f);
    for (std::size_t i = 0; i < m.mixing.size();) {
      Player::Core* core = m.mixing[i];
      // A core that was closed, or otherwise left kPlaying, is handed back without being read.
      bool drop = core->state.load(std::memory_order_acquire) != kPlaying;
      if (!drop) {
        std::size_t want = static_cast<std::size_t>(n) * kBytesPerFrame, got = 0;
        while (got < want) {
          // Read or Skip may return less than asked; loop until the chunk is full, treating an
          // error or zero as the end.
          auto r = out ? core->stream->Read(m.scratch.data() + got, want - got) : core->stream->Skip(want - got);
          if (!r || *r == 0) break;
          got += *r;
        }
        int f = static_cast<int>(got / kBytesPerFrame);
        float target = core->volume.load(std::memory_order_relaxed);
        // An applied value below zero marks this core's first buffer, so it starts at the target
        // gain instead of gliding from nothing.
        float from = core->applied < 0 ? target : core->applied;
        // A changed gain glides over the buffer instead of stepping (no clicks).
        float step = f > 0 ? (target - from) / static_cast<float>(f) : 0.0f;
        const std::uint8_t* s = m.scratch.data();
        for (int k = 0; out && k < f; ++k, s += kBytesPerFrame) {
          // The gain reaches the target on the last frame: from 0.2 to 1.0 over 4 frames gives
          // 0.4, 0.6, 0.8, 1.0.
          float g = from + step * static_cast<float>(k + 1);
          auto l = static_cast<std::int16_t>(s[0] | (s[1] << 8));
          auto r = static_cast<std::int16_t>(s[2] | (s[3] << 8));
          m.acc[2 * k] += static_cast<float>(l) * g;
          m.acc[2 * k + 1] += static_cast<float>(r) * g;
        }
        core->applied = target;
        // A short chunk means the stream ran out; the compare-exchange leaves a concurrent Close's
        // kClosed in place.
        if (f < n) {
          int expected = kPlaying;
          core->state.compare_exchange_strong(expected, kEnded, std::memory_order_acq_rel);
          drop = true;
        }
      }
      // Removal swaps in the last core, so order is not kept; the index is not advanced, so the
      // swapped-in core is still visited.
      if (drop && m.done.Push(core)) {
        m.mixing[i] = m.mixing.back();
        m.mixing.pop_back();
        continue;
      }
      ++i;  // kept (still playing, or the way back is full: retried next time)
    }
    if (out) {
      for (int k = 0; k < 2 * n; ++k) {
        // Saturates instead of wrapping when loud sounds overlap.
        float v = std::nearbyint(m.acc[k]);
        out[k] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
      }
      out += 2 * n;
    }
    frames -= n;
  }
  m.active.store(static_cast<int>(m.mixing.size()), std::memory_order_relaxed);
}

// Game side: releases each core the audio thread handed back, so freeing never happens on the
// audio thread.
void Context::collect() {
  Player::Core* c = nullptr;
  auto& live = impl_->live;
  while (impl_->done.Pop(c)) {
    auto it = std::find_if(live.begin(), live.end(), [&](const auto& p) { return p.get() == c; });
    if (it != live.end()) {
      *it = std::move(live.back());
      live.pop_back();
    }
  }
}

void Context::start(const std::shared_ptr<Player::Core>& core) {
  collect();
  int expected = kIdle;
  // Only an idle core starts; playing again after it ended or was closed does nothing.
  if (!core->state.compare_exchange_strong(expected, kPlaying)) return;
  if (impl_->live.size() >= 2 * kMaxPlayers || !impl_->added.Push(core.get())) {
    core->state.store(kEnded);  // far more sounds at once than anyone can hear: drop this one
    return;
  }
  impl_->live.push_back(core);
}

int Context::ActivePlayers() {
  collect();
  return static_cast<int>(impl_->live.size());
}

util::Result<std::shared_ptr<Player>> Context::NewPlayer(std::unique_ptr<Stream> stream) {
  if (!stream) return util::Fail("audio: no stream");
  auto core = std::make_shared<Player::Core>();
  core->stream = std::move(stream);
  return std::shared_ptr<Player>(new Player(this, std::move(core)));
}

util::Result<std::shared_ptr<Player>> Context::NewPlayerFromBytes(PCM bytes) {
  return NewPlayer(NewBytesStream(std::move(bytes)));
}

// ---------------------------------------------------------------- players

Player::Player(Context* ctx, std::shared_ptr<Core> core) : ctx_(ctx), core_(std::move(core)) {}
Player::~Player() = default;

void Player::SetVolume(double volume) {
  volume_ = volume;
  core_->volume.store(static_cast<float>(volume), std::memory_order_relaxed);
}
double Player::Volume() const { return volume_; }
void Player::Play() { ctx_->start(core_); }
util::Status Player::Close() {
  // For a started core, the audio thread sees this at its next chunk and hands the core back
  // through done.
  core_->state.store(kClosed, std::memory_order_release);
  return {};
}
bool Player::IsPlaying() const { return core_->state.load(std::memory_order_acquire) == kPlaying; }

}  // namespace platform::audio
