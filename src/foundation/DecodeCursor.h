#pragma once
// Bounds-checked reading position over a message being decoded. Every read that would pass the end
// raises a DecodeError naming the codec and the byte offset, so decoders never read outside the input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "src/foundation/CodecError.h"

class DecodeCursor {
public:
    DecodeCursor(std::span<const std::uint8_t> data, std::size_t position, const char* codec)
        : data_(data), position_(position), codec_(codec), budget_(data.size()) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
    bool atEnd() const { return position_ >= data_.size(); }
    std::span<const std::uint8_t> data() const { return data_; }

    std::uint8_t peek() const {
        need(1);
        return data_[position_];
    }
    std::uint8_t byte() {
        need(1);
        return data_[position_++];
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        need(count);
        auto part = data_.subspan(position_, count);
        position_ += count;
        return part;
    }
    // Unsigned numbers of 1 to 8 bytes.
    std::uint64_t littleEndian(int bytes) {
        auto part = take(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | part[static_cast<std::size_t>(i)];
        return value;
    }
    std::uint64_t bigEndian(int bytes) {
        auto part = take(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (std::uint8_t b : part) value = (value << 8) | b;
        return value;
    }

    // A count of elements that each take at least `minBytesEach` bytes must fit in what is left;
    // this keeps damaged counts from reserving memory the input cannot back.
    void checkCount(std::uint64_t count, std::uint64_t minBytesEach, const char* what) const {
        if (minBytesEach != 0 && count > remaining() / minBytesEach)
            fail(std::string(what) + " count " + std::to_string(count) + " exceeds the remaining " +
                 std::to_string(remaining()) + " bytes");
    }

    // Room to reserve ahead for a container of `count` elements. Nested containers all see the same
    // remaining bytes, so reserving each one's full count would multiply with the depth. Up to 256
    // elements are always granted; beyond that a container draws on one budget of the input's size,
    // given back when the reservation ends (once the container is filled).
    class Reservation {
    public:
        Reservation(DecodeCursor& cursor, std::uint64_t count) : cursor_(cursor) {
            const std::uint64_t base = count < 256 ? count : 256;
            const std::uint64_t wanted = count - base;
            extra_ = static_cast<std::size_t>(wanted < cursor.budget_ ? wanted : cursor.budget_);
            cursor.budget_ -= extra_;
            size = static_cast<std::size_t>(base) + extra_;
        }
        ~Reservation() { cursor_.budget_ += extra_; }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        std::size_t size = 0;

    private:
        DecodeCursor& cursor_;
        std::size_t extra_ = 0;
    };

    [[noreturn]] void fail(const std::string& what) const {
        throw DecodeError(std::string(codec_) + ": " + what + " (at byte " + std::to_string(position_) + ")");
    }

private:
    void need(std::size_t count) const {
        if (count > remaining())
            fail("data end inside a value: " + std::to_string(count) + " bytes needed, " +
                 std::to_string(remaining()) + " left");
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_;
    const char* codec_;
    std::size_t budget_;  // elements containers may still reserve beyond their first 256
};
