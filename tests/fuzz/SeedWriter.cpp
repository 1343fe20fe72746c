// Writes the small seed corpora of the fuzz targets: each codec's encoding of a few mixed trees, plus a
// few damaged messages. Run once after a format change: fuzz_seed_writer <corpus folder>.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/foundation/BOR.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/CBOR.h"
#include "src/foundation/Plist.h"
#include "tests/foundation/support/CodecValues.h"

namespace {

namespace fs = std::filesystem;
using namespace codec_values;

// Writes one seed as folder/name, creating the folder when it is missing and replacing a file of
// the same name, so a second run refreshes the corpus in place.
void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    // Binary mode keeps bytes equal to a line feed from being expanded on Windows, which would
    // change the encoded message.
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Trees of what every codec carries (tables, lists, strings, int32, bools, floats).
std::vector<std::pair<std::string, Value>> CommonTrees() {
    // The scalars spread over integer widths: 27 fits one byte, 300 needs two and -70000 needs
    // more than 16 bits. INT32_MIN has no positive counterpart, and 1.5f stands beside the double
    // 0.1. In the strings, "ab" occurs three times, and U+1F600 takes a surrogate pair in UTF-16.
    return {
        {"scalars", ListOf({Value(), true, false, 0, 27, 300, -1, -70000, INT32_MIN, 1.5f, 0.1})},
        {"strings", ListOf({u"", u"a", u"ab", u"ab", u"\u00e9t\u00e9", u"\U0001F600", u"ab", Value(std::u16string(70, u'x'))})},
        {"prefs", TableOf({{u"sessions", 12}, {u"version", u"1.4.0"}, {u"groups", TableOf({{u"ab_menu", u"b"}, {u"ab_rate", 2}})},
                           {u"flags", ListOf({true, false, u"tut_Main_menu_tap_button"})}})},
        {"nested", ListOf({TableOf({{u"id", 1}, {u"name", u"car"}}), TableOf({{u"id", 2}, {u"name", u"sleigh"}}),
                           ListOf({ListOf({ListOf({1, 2})})})})},
    };
}

} // namespace

// Expects exactly one argument, the corpus root, and returns 2 without writing when the count
// differs. Seeds go to one subfolder per codec: binmsg, bor, plist and cbor.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const DateTime when = DateTime::FromParts(2020, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    // 250 lies above 127, so the array also holds a byte that would turn negative if it were read
    // as signed.
    const Value bytes = ArrayOf<std::uint8_t>(Value::Kind::Byte, {1, 2, 3, 250});

    // The same trees go through all four encoders, so each corpus starts from equal content in its
    // own format.
    for (const auto& [name, tree] : CommonTrees()) {
        Write(root / "binmsg", name, BinMsg::Encode(tree));
        Write(root / "bor", name, BOR::Encode(tree));
        Write(root / "plist", name, Plist::Encode(tree));
        Write(root / "cbor", name, CBOR::Encode(tree, true));
    }

    // Adds the kinds that the common trees leave out, such as narrow and 64-bit integers, engine
    // structs, typed arrays, a stack and a queue. The array with dimensions {2, 2} must hold 2 x 2
    // = 4 values.
    Write(root / "binmsg", "kinds",
          BinMsg::Encode(ListOf({Value(static_cast<std::uint8_t>(7)), Value(static_cast<std::int16_t>(-3)),
                                 Value(static_cast<std::uint16_t>(9)), Value(70000u), Value(-5LL), Value(5ULL), Value(u'x'),
                                 Value(when), Value(engine::Vector2{1, 2}), Value(engine::Vector3{1, 2, 3}),
                                 Value(engine::Vector4{1, 2, 3, 4}), Value(engine::Color{1, 0.5f, 0, 1}),
                                 Value(engine::Color32{1, 2, 3, 4}), Value(engine::Rect{0, 0, 2, 3}),
                                 Value(engine::Quaternion{0, 0, 0, 1}), Value(engine::Bounds{{1, 2, 3}, {1, 1, 1}}), bytes,
                                 ArrayOf<std::int32_t>(Value::Kind::Int32, {-5, 300}),
                                 ArrayOf<float>(Value::Kind::Float32, {1.5f}),
                                 ArrayOf<std::int64_t>(Value::Kind::Int64, {1, -1}),
                                 ArrayOf<Value>(Value::Kind::String, {Value(u"a"), Value()}),
                                 Value(std::make_shared<Array>(TypeDesc::Of(Value::Kind::Int32), std::vector<std::int32_t>{2, 2}, std::vector<Value>{1, 2, 3, 4})),
                                 Value(std::make_shared<Stack>(Stack{{1, 2, 3}})),
                                 Value(std::make_shared<Queue>(Queue{{1, 2}}))})));
    // Nine bools are one more than fit into a byte at one bit each, and 70000 is the one integer
    // in its array that needs more than 16 bits.
    Write(root / "bor", "kinds",
          BOR::Encode(ListOf({Value(when), Value(engine::Vector2{1, 2}), Value(engine::Vector3{1, 2, 3}),
                              Value(engine::Vector4{1, 2, 3, 4}), Value(engine::Color32{1, 2, 3, 4}), bytes,
                              ArrayOf<bool>(Value::Kind::Bool, {true, false, true, true, false, false, true, false, true}),
                              ArrayOf<std::int32_t>(Value::Kind::Int32, {-5, 300, 70000}),
                              ArrayOf<float>(Value::Kind::Float32, {1.5f}),
                              ArrayOf<engine::Vector2>(Value::Kind::Vector2, {{1, 2}}),
                              ArrayOf<engine::Vector3>(Value::Kind::Vector3, {{1, 2, 3}}),
                              ArrayOf<engine::Vector4>(Value::Kind::Vector4, {{1, 2, 3, 4}}),
                              ArrayOf<engine::Color32>(Value::Kind::Color32, {{9, 8, 7, 6}}),
                              ArrayOf<Value>(Value::Kind::String, {Value(u"ab"), Value()})})));
    // The null entry is given to the encoder, but a property list drops nulls when written, so the
    // seed itself keeps only the date and the data.
    Write(root / "plist", "kinds", Plist::Encode(TableOf({{u"when", Value(when)}, {u"data", bytes}, {u"n", Value()}})));
    // Given as literal bytes, so the decoder also meets input that does not depend on the forms
    // CBOR::Encode chooses.
    Write(root / "cbor", "indefinite", {0x9F, 0x01, 0xBF, 0x41, 0x61, 0x02, 0xFF, 0x5F, 0x61, 0x62, 0xFF, 0xFF});
    Write(root / "cbor", "floats", {0x83, 0xF9, 0x3C, 0x00, 0xFA, 0x3F, 0xC0, 0x00, 0x00, 0xFB, 0x3F, 0xB9, 0x99, 0x99,
                                    0x99, 0x99, 0x99, 0x9A});
    Write(root / "bor", "truncated", {0x00, 0xC2, 0x42, 'a', 'b', 0x01});
    // The parentheses make forty zero bytes; braces would make a vector of the two bytes 40 and 0.
    Write(root / "plist", "truncated", Bytes(40, 0));
    return 0;
}
