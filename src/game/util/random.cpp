/*
 * Keeps one process-wide 64-bit Mersenne Twister, seeded from std::random_device at start and
 * reseedable, remembering its last seed for recordings.
 */
#include "game/util/random.h"

namespace util {
namespace {
std::uint64_t lastSeed = std::random_device{}();
std::mt19937_64 engine{lastSeed};
}  // namespace

std::mt19937_64& Random() { return engine; }
void SeedRandom(std::uint64_t seed) {
  lastSeed = seed;
  engine.seed(seed);
}
std::uint64_t RandomSeed() { return lastSeed; }
int RandomInt(int n) {
  // A non-positive n returns 0 without advancing the engine.
  if (n <= 0) return 0;
  return static_cast<int>(engine() % static_cast<std::uint64_t>(n));
}
double RandomFloat() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }

int CosmeticRandom::Int(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

}  // namespace util
