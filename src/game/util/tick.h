#pragma once
// Time is counted in updates (30 per second). A TickCounter is advanced by
// the code that owns it; its helpers run callbacks on spans, moments and
// repeats of that count.
#include <string>

namespace util {

struct TickCounter {
  int t = 0;  // elapsed updates
  int d = 0;  // amount of the last advance
  int n = 0;  // span length, for Rate()

  void Advance(int k) {
    t += k;
    d = k;
  }
  void Reset() {
    t = 0;
    d = 0;
  }
  int Elapsed() const { return t; }
  double Rate() const { return static_cast<double>(t) / static_cast<double>(n); }

  // Calls f({s, d, len}) while 0 <= s < len for s = t - start; returns
  // {s - len, d, 0} so spans chain one after the other.
  template <typename F>
  TickCounter Span(int start, int len, F&& f) const {
    int s = t - start;
    if (s >= 0 && s < len) f(TickCounter{s, d, len});
    return TickCounter{s - len, d, 0};
  }

  template <typename F>
  void From(int start, F&& f) const {
    if (t >= start) f(TickCounter{t - start, d, 0});
  }

  // True on the update on which the count reaches `at`.
  bool IsOnce(int at) const {
    if (d == 0) return t == at;
    return t - d < at && at <= t;
  }
  template <typename F>
  void Once(int at, F&& f) const {
    if (IsOnce(at)) f();
  }

  template <typename F>
  void Repeat(int start, int len, F&& f) const {
    int s = t - start;
    if (s >= 0) f(s / len, TickCounter{s % len, d, len});
  }

  // Calls f(k) on the update on which the count crosses start + k*len.
  template <typename F>
  void Every(int start, int len, F&& f) const {
    int s = t - start;
    if (s < 0) return;
    int k = s / len;
    if (d == 0) {
      if (s % len == 0) f(k);
      return;
    }
    // Crossed start + k*len on this update when the previous count was below it.
    if (t - d < start + k * len) f(k);
  }

  TickCounter Sub(int u) const { return TickCounter{t - u, d, n}; }
};

// A timer that restarts when a name changes: the name is data (a sound, an
// interrupt, a line's key, a pose, a cake, a hovered item), not a phase. A
// timer whose name would stand for a phase is a PhaseTimer (phase.h).
struct TickState : TickCounter {
  std::string name;

  void Change(std::string next) {
    name = std::move(next);
    t = 0;
    d = 0;
  }
};

}  // namespace util
