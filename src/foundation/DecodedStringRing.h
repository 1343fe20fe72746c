#pragma once
// The decoder's side of the ring of short strings (see StringRing.h). It records where each entered
// string lies in the message instead of keeping a copy: a reference builds its string straight from
// those bytes, already checked when the string was first read, so a message of many repeated keys pays
// neither a copy into the ring nor a second one out of it.
//
// Entries point into the message being decoded: a ring serves one message and is reset before the next.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "src/foundation/Utf8Units.h"
#include "src/foundation/Value.h"

class DecodedStringRing {
public:
    enum class Form : std::uint8_t { Free, Ascii, Utf8 };

    void enter(const std::uint8_t* bytes, std::size_t size, Form form) {
        slots_[index_] = Slot{bytes, size, form};
        index_ = (index_ + 1) & 0xFF;
    }

    // The string value of the entry `distance` slots back (modulo 256); null for a free slot.
    Value at(int distance) const {
        const Slot& slot = slots_[(index_ - static_cast<std::size_t>(distance)) & 0xFF];
        if (slot.form == Form::Free) return Value();
        if (slot.form == Form::Ascii)
            return Value(std::in_place_type<std::u16string>, slot.bytes, slot.bytes + slot.size);
        Value text(std::in_place_type<std::u16string>);
        DecodeUtf8Units(slot.bytes, slot.size, *text.tryGet<std::u16string>());
        return text;
    }

    void reset() {
        slots_.fill(Slot{});
        index_ = 0;
    }

private:
    struct Slot {
        const std::uint8_t* bytes = nullptr;
        std::size_t size = 0;
        Form form = Form::Free;
    };
    std::array<Slot, 256> slots_{};
    std::size_t index_ = 0;
};
