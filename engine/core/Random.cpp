/*
 * Supplies random numbers from one process-wide generator and from separate SystemRandom objects,
 * and GUIDs from the random device. The Random functions share the state behind Engine(), so a
 * draw by one caller shifts the sequence for the next, and InitState restarts it. SystemRandom
 * objects keep their own state and take their default seed from SeedSource, which asks an
 * installed function before falling back to the tick count.
 */
#include "engine/core/Random.h"

#include <climits>
#include <cstdio>

#include "engine/core/WallClock.h"

namespace engine {

namespace {
std::mt19937& Engine() {
    static std::mt19937 e(5489u);
    return e;
}
std::function<int()>& SeedFn() {
    static std::function<int()> f;
    return f;
}
} // namespace

std::mt19937& Random::engine() { return Engine(); }
void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) yields 0, 1 or 2. An empty
    // range has already returned, without using up a draw.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // 24 random bits over [0, 2^24 - 1] mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(Engine()() >> 8) / static_cast<float>((1u << 24) - 1);
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        // Draws points in the square from -1 to 1 and rejects those outside the circle. About 79%
        // pass, so the number of draws varies.
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1) return v;
    }
}

int SeedSource::Next() {
    if (SeedFn()) return SeedFn()();
    // The mask keeps the low 31 bits, so this seed is never negative.
    return static_cast<int>(WallClock::TickCount() & INT_MAX);
}

void SeedSource::Set(std::function<int()> source) { SeedFn() = std::move(source); }

SystemRandom::SystemRandom() : engine_(static_cast<std::uint32_t>(SeedSource::Next())) {}
SystemRandom::SystemRandom(int seed) : engine_(static_cast<std::uint32_t>(seed)) {}

int SystemRandom::Next() { return Next(0, INT_MAX); }
int SystemRandom::Next(int maxExclusive) { return Next(0, maxExclusive); }
int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(d(engine_));
}
double SystemRandom::NextDouble() { return std::generate_canonical<double, 53>(engine_); }

std::string NewGuid() {
    static std::random_device device;
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        std::uint32_t r = device();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Sets the version and variant bits: 0xFF becomes 0x4F here and 0xBF in b[8].
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

} // namespace engine
