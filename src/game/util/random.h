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

}  // namespace util
