#pragma once
// Small helpers: trailing-number parsing, element swap, an integer range.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game::Shapes::Engine::Common {

class Utils {
public:
    // The trailing decimal digits of the text as a 32-bit integer: false (0) when there are
    // none or they do not fit.
    static bool TryParseEnd(std::string_view theText, int& theValue);
    template <class T>
    static void Swap(std::vector<T>& theList, int theFrom, int theTo) {
        std::swap(theList.at(static_cast<std::size_t>(theFrom)), theList.at(static_cast<std::size_t>(theTo)));
    }
};

// An inclusive integer range.
struct RangeI {
    int Min = 0;
    int Max = 0;

    static const RangeI Zero;

    constexpr RangeI() = default;
    constexpr RangeI(int theMin, int theMax) : Min(theMin), Max(theMax) {}
    constexpr RangeI(int theMin, unsigned theRange) : Min(theMin), Max(static_cast<int>(static_cast<unsigned>(theMin) + theRange)) {}

    // Both bounds included, from the engine's random source.
    int GetValue() const;
    void Set(int theMin, int theMax) {
        Min = theMin;
        Max = theMax;
    }
    void Normolize() {
        if (Min > Max) std::swap(Min, Max);
    }
    RangeI& Copy(const RangeI& theValue) {
        Min = theValue.Min;
        Max = theValue.Max;
        return *this;
    }
    bool Contains(int theValue) const { return Min <= theValue && theValue <= Max; }
    int GetHashCode() const { return static_cast<int>(31u * static_cast<unsigned>(Min) + static_cast<unsigned>(Max)); }
    std::string ToString() const { return std::to_string(Min) + "-" + std::to_string(Max); }
    friend bool operator==(const RangeI& a, const RangeI& b) { return a.Min == b.Min && a.Max == b.Max; }
};

inline constexpr RangeI RangeI::Zero{0, 0};

} // namespace Game::Shapes::Engine::Common
