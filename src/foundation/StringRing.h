#pragma once
// The ring of the last 256 short strings that BOR and CBOR messages refer back to by distance. Encoder
// and decoder enter the same strings in the same order, so a distance means the same string on both
// sides; a message starts with an empty ring.
//
// Encoders look up every short string they write, so the ring keeps a small hash index over its slots:
// each bucket chains its slots from the most recently entered to the oldest, and a lookup walks one
// chain instead of comparing against all 255 entries.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class StringRing {
public:
    StringRing() { heads.fill(-1); }

    // Distance (1 to 255) of the most recent equal entry; 0 when there is none. Entries are never
    // empty, so a free slot matches nothing.
    int find(std::u16string_view s) const {
        if (s.empty()) return 0;
        const std::uint32_t h = Hash(s);
        for (int slot = heads[h & BucketMask]; slot >= 0; slot = next[static_cast<std::size_t>(slot)]) {
            const int distance = (stringRefIndex - slot) & 0xFF;
            if (distance == 0) break;  // the oldest slot, 256 back, is out of reach (and last in its chain)
            const auto i = static_cast<std::size_t>(slot);
            if (hashes[i] == h && stringRef[i] == s) return distance;
        }
        return 0;
    }

    // The entry `distance` slots back (taken modulo 256); empty for a free slot.
    const std::u16string& at(int distance) const { return stringRef[static_cast<std::size_t>((stringRefIndex - distance) & 0xFF)]; }

    void enter(std::u16string_view s) {
        const auto slot = static_cast<std::size_t>(stringRefIndex);
        if (!stringRef[slot].empty()) unlink(slot);
        stringRef[slot].assign(s);
        stringRefIndex = (stringRefIndex + 1) & 0xFF;
        if (s.empty()) return;  // a free slot again, on no chain
        const std::uint32_t h = Hash(s);
        hashes[slot] = h;
        next[slot] = heads[h & BucketMask];
        heads[h & BucketMask] = static_cast<std::int16_t>(slot);
    }

    void reset() {
        for (auto& slot : stringRef) slot.clear();
        heads.fill(-1);
        stringRefIndex = 0;
    }

private:
    static constexpr std::uint32_t BucketMask = 511;

    static std::uint32_t Hash(std::u16string_view s) {
        std::uint32_t h = 2166136261u;  // FNV-1a over the code units
        for (char16_t c : s) {
            h ^= c;
            h *= 16777619u;
        }
        return h ^ (h >> 15);
    }

    // Takes the oldest entry, which is about to be overwritten, off its chain (it is the chain's last).
    void unlink(std::size_t slot) {
        std::int16_t* link = &heads[hashes[slot] & BucketMask];
        while (*link != static_cast<std::int16_t>(slot)) link = &next[static_cast<std::size_t>(*link)];
        *link = next[slot];
    }

    std::array<std::u16string, 256> stringRef;  // empty = free slot
    std::array<std::uint32_t, 256> hashes{};
    std::array<std::int16_t, 256> next{};       // older slot in the same bucket, -1 at the chain's end
    std::array<std::int16_t, 512> heads{};      // newest slot of each bucket, -1 when none
    int stringRefIndex = 0;                     // the slot the next string enters
};
