/*
 * Feeds arbitrary bytes to one codec's decoder and, when they decode, holds the codec to a
 * property: its own output must decode again and encode to identical bytes. The four entry points
 * share one template and differ in the codec they pass and in two flags, one for an encoder that
 * may refuse a decoded tree and one for the property list's loss of nulls. Nothing is kept between
 * calls; a broken property leaves as a FuzzFinding.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <span>
#include <string>
#include <vector>

#include "src/foundation/BOR.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/CBOR.h"
#include "src/foundation/Plist.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

template <class Decode, class Encode>
void CheckStableReencoding(const char* codec, const std::uint8_t* data, std::size_t size, Decode decode,
                           Encode encode, bool encodeMayRefuse, bool dropsNulls = false) {
    Value decoded;
    try {
        decoded = decode(std::span<const std::uint8_t>(data, size));
    } catch (const DecodeError&) {
        // Input that does not decode ends the run as a pass. Only DecodeError counts as that
        // answer, so other exception types escape to the caller.
        return;
    }
    Bytes first;
    try {
        first = encode(decoded);
    } catch (const EncodeError& e) {
        if (encodeMayRefuse) return;
        throw FuzzFinding(std::string(codec) + ": decoded value does not encode: " + e.what());
    }
    // The bytes given here came from the encoder itself, so a codec error is a finding and no
    // longer a normal answer.
    auto reencode = [&](const Bytes& bytes) {
        try {
            return encode(decode(bytes));
        } catch (const CodecError& e) {
            throw FuzzFinding(std::string(codec) + ": own encoding does not round-trip: " + e.what());
        }
    };
    // A property list drops null elements and entries when written, which can narrow its references
    // once; from then on the bytes must not change.
    if (dropsNulls) first = reencode(first);
    // The comparison is with the codec's own output and not with the input, which may spell the
    // same value in another way.
    if (reencode(first) != first) throw FuzzFinding(std::string(codec) + ": re-encoding is not stable");
}

} // namespace

void FuzzBinMsg(const std::uint8_t* data, std::size_t size) {
    // Decoded trees may hold what the encoder refuses (for example elements not of their array's type).
    CheckStableReencoding(
        "BinMsg", data, size, [](std::span<const std::uint8_t> d) { return BinMsg::Decode(d); },
        [](const Value& v) { return BinMsg::Encode(v); }, true);
}

void FuzzBOR(const std::uint8_t* data, std::size_t size) {
    CheckStableReencoding(
        "BOR", data, size, [](std::span<const std::uint8_t> d) { return BOR::Decode(d); },
        [](const Value& v) { return BOR::Encode(v); }, false);
}

void FuzzPlist(const std::uint8_t* data, std::size_t size) {
    CheckStableReencoding(
        "Plist", data, size, [](std::span<const std::uint8_t> d) { return Plist::Decode(d); },
        [](const Value& v) { return Plist::Encode(v); }, false, true);
}

void FuzzCBOR(const std::uint8_t* data, std::size_t size) {
    CheckStableReencoding(
        "CBOR", data, size, [](std::span<const std::uint8_t> d) { return CBOR::Decode(d); },
        [](const Value& v) { return CBOR::Encode(v, true); }, false);
}
