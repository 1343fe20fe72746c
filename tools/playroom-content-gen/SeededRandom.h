#pragma once
// A fixed-seed xorshift generator: the standard distributions differ between library versions,
// and the generated files must come out byte for byte the same everywhere.

#include <cstdint>

namespace content_gen {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // 0 <= value < 1
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t state_;
};

} // namespace content_gen
