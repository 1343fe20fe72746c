#pragma once
// The ring of the last 256 short strings that BOR and CBOR messages refer back to by distance. Encoder
// and decoder enter the same strings in the same order, so a distance means the same string on both
// sides; a message starts with an empty ring.

#include <array>
#include <string>

class StringRing {
public:
    // Distance (1 to 255) of the most recent equal entry, searching backwards and stopping at the first
    // free slot; 0 when there is none.
    int find(const std::u16string& s) const {
        for (int distance = 1; distance <= 255; ++distance) {
            const std::u16string& entry = at(distance);
            if (entry.empty()) return 0;
            if (entry == s) return distance;
        }
        return 0;
    }

    // The entry `distance` slots back (taken modulo 256); empty for a free slot.
    const std::u16string& at(int distance) const { return stringRef[static_cast<std::size_t>((stringRefIndex - distance) & 0xFF)]; }

    void enter(const std::u16string& s) {
        stringRef[static_cast<std::size_t>(stringRefIndex)] = s;
        stringRefIndex = (stringRefIndex + 1) & 0xFF;
    }

    void reset() {
        for (auto& slot : stringRef) slot.clear();
        stringRefIndex = 0;
    }

private:
    std::array<std::u16string, 256> stringRef;  // empty = free slot (ring strings have at least 2 units)
    int stringRefIndex = 0;                     // the slot the next string enters
};
