#pragma once
// The engine's random source (seedable, injectable) and generator objects.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // [a, b); a when b <= a
    static float Range(float minInclusive, float maxInclusive); // both ends possible
    static float value();                                  // [0, 1]
    static Vector2 insideUnitCircle();
    static std::mt19937& engine();
};

// Source of clock seeds (injectable so seeded shuffles repeat in tests).
class SeedSource {
public:
    static int Next(); // default: the tick count
    static void Set(std::function<int()> source); // nullptr restores the default
};

// A generator object: Next() in [0, INT_MAX), Next(n) in [0, n), Next(a, b) in [a, b),
// NextDouble() in [0, 1).
class SystemRandom {
public:
    SystemRandom();                        // seeded from SeedSource
    explicit SystemRandom(int seed);
    int Next();
    int Next(int maxExclusive);
    int Next(int minInclusive, int maxExclusive);
    double NextDouble();

private:
    std::mt19937 engine_;
};

// Random GUID as 36 lower-case hex characters, 8-4-4-4-12 (version 4).
std::string NewGuid();

} // namespace engine
