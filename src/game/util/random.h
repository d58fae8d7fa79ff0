#pragma once
// The one seedable source of randomness, so a replay with a seed repeats.
#include <cstdint>
#include <random>

namespace util {

std::mt19937_64& Random();
void SeedRandom(std::uint64_t seed);
// The seed last given (a random one at start): a recorded play keeps it.
std::uint64_t RandomSeed();
// A whole number in [0, n).
int RandomInt(int n);
// A real number in [0, 1).
double RandomFloat();

// A source for what only shows (a twitch, a flicker), kept by the drawer that
// uses it: drawing never moves the seeded game randomness above, however
// many frames are drawn.
class CosmeticRandom {
 public:
  explicit CosmeticRandom(std::uint64_t seed = 20081004) : engine_(seed) {}
  // A whole number in [0, n); 0 when n <= 0.
  int Int(int n);

 private:
  std::minstd_rand engine_;
};

}  // namespace util
