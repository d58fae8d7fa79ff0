#include "game/util/random.h"

namespace util {
namespace {
std::mt19937_64 engine{std::random_device{}()};
}

std::mt19937_64& Random() { return engine; }
void SeedRandom(std::uint64_t seed) { engine.seed(seed); }
int RandomInt(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(engine() % static_cast<std::uint64_t>(n));
}
double RandomFloat() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }

}  // namespace util
