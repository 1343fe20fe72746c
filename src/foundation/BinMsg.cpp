/*
 * Encodes a Value tree as one tagged binary message and decodes it again. Writer makes a single
 * recursive pass over the tree into a growing buffer, and Reader mirrors it with a cursor over the
 * input. Both number short strings and class objects as they complete them, so that a repeat can
 * be sent as a number; this works as long as the two sides enter them at the same points. A
 * six-byte header precedes the root value. The BinMsg functions at the end create one Writer or
 * Reader for each message.
 */
#include "src/foundation/BinMsg.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "src/foundation/ClassRegistry.h"

namespace {

using Kind = Value::Kind;

// Tags and kinds of the wire format.
enum Tag : std::uint8_t {
    // Tags stay below 0x20, because the top three bits of a head byte select the counted kinds.
    // TStringRefShort covers four tags, 28 to 31, whose low two bits are bits 8 and 9 of the
    // string number.
    TNull = 0, TTrue = 1, TFalse = 2, TByte = 3, TChar = 4, TInt16 = 5, TUInt16 = 6,
    TInt32Byte = 7, TInt32Short = 8, TInt32 = 9, TUInt32Short = 10, TUInt32 = 11, TInt64 = 12, TUInt64 = 13,
    TFloat32 = 14, TFloat64 = 15, TDateTime = 16, TVector2 = 17, TVector3 = 18, TVector4 = 19, TColor = 20,
    TColor32 = 21, TRect = 22, TBoundsOrRotation = 23, TObjectRef = 24, TObject = 25, TUnassigned = 26,
    TStringRef = 27, TStringRefShort = 28,
};

// The top three bits name the kind and the low five begin the count. KAscii and KUnicode differ by
// the bits 0x60, which lets String switch the kind of a head it has already written.
constexpr std::uint8_t KAscii = 0x20, KUnicode = 0x40, KArray = 0x60, KList = 0x80, KTable = 0xC0;

// Array sub-codes and type codes.
constexpr std::uint8_t CAny = 0, CBool = 1, CByte = 3, CChar = 4, CInt16 = 5, CUInt16 = 6, CInt32 = 9,
                       CUInt32 = 11, CInt64 = 12, CUInt64 = 13, CFloat32 = 14, CFloat64 = 15, CDateTime = 16,
                       CVector2 = 17, CVector3 = 18, CVector4 = 19, CColor = 20, CColor32 = 21, CRect = 22,
                       CBoundsOrRotation = 23, CClass = 31, CClassAlt = 32, CMultiDim = 31 /* + rank */,
                       CQueueSub = 39, CStackSub = 40, CString = 48, CTable = 49, CList = 52,
                       CNestedArray = 55 /* + rank */, CQueue = 60, CStack = 61;

// Seconds of 1980-01-01 00:00:00 UTC counted as ticks from 0001-01-01.
const std::int64_t Epoch1980Ticks = DateTime::FromParts(1980, 1, 1, 0, 0, 0, DateTimeKind::Utc).ticks;

// Copies with memcpy instead of casting the pointer, since values lie at arbitrary offsets and
// need not be aligned for T. Big-endian machines reverse the bytes through a temporary, which
// works for floats as well as integers.
template <class T>
T LoadLE(const std::uint8_t* p) {
    T v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        std::uint8_t tmp[sizeof v];
        for (std::size_t i = 0; i < sizeof v; ++i) tmp[i] = p[sizeof v - 1 - i];
        std::memcpy(&v, tmp, sizeof v);
    }
    return v;
}

// The inverse of LoadLE. The caller must provide sizeof v writable bytes at p; no bounds are
// checked here.
template <class T>
void StoreLE(std::uint8_t* p, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        std::uint8_t tmp[sizeof v];
        std::memcpy(tmp, &v, sizeof v);
        for (std::size_t i = 0; i < sizeof v; ++i) p[i] = tmp[sizeof v - 1 - i];
    }
}

// Colour component as the platform's float-to-byte cast gives it: times 255, truncated, low 8 bits;
// values outside the int32 range (NaN included) give the cast's 0x80000000, whose low byte is 0.
std::uint8_t ColorByte(float c) {
    // Components outside 0 to 1 wrap instead of being clamped: 0.5 gives 127, 1.5 gives 382 and so
    // 126, and -0.5 gives -127 and so 129.
    const float scaled = c * 255.0f;
    // Written as a negation so that NaN, for which both comparisons are false, takes the early
    // return too. Casting such values to int32 would be undefined behaviour.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(scaled) & 0xFF);
}

// The encoder's string table: short strings already written, by number. Open addressing over views
// into the strings of the tree being encoded (they outlive the encoder).
class StringNumbers {
public:
    // The slot count must stay a power of two, because probing wraps with a mask of size - 1. Grow
    // keeps to this by doubling.
    StringNumbers() : slots_(256) {}

    // The caller computes the hash once and hands it to both Find and Insert.
    static std::uint64_t Hash(std::u16string_view s) {
        std::uint64_t h = 1469598103934665603ULL;  // FNV-1a over the code units
        for (char16_t c : s) {
            h ^= static_cast<std::uint64_t>(c);
            h *= 1099511628211ULL;
        }
        return h;
    }

    // The string's number, or -1.
    std::int32_t Find(std::u16string_view s, std::uint64_t hash) const {
        // Probes linearly from the hash's low bits until an empty slot. The loop has no other stop
        // for an absent string, so it relies on Insert keeping the table at most half full.
        // Entries are not removed, so an empty slot proves that the string is absent.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.number < 0) return -1;
            // Hash and length are compared first, so the text itself is compared just for likely
            // matches.
            if (slot.hash == hash && slot.size == s.size() && std::u16string_view(slot.data, slot.size) == s)
                return slot.number;
        }
    }

    void Insert(std::u16string_view s, std::uint64_t hash, std::int32_t number) {
        // Grows before the table would be more than half full: with 256 slots, the 129th string
        // triggers it. Duplicates are not looked for here, so the caller must have had -1 from
        // Find.
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Place(Slot{s.data(), static_cast<std::uint32_t>(s.size()), number, hash});
        ++count_;
    }

private:
    // A negative number marks an empty slot. The text is borrowed, not owned, and the hash is kept
    // so that Grow can place entries without reading the text again.
    struct Slot {
        const char16_t* data = nullptr;
        std::uint32_t size = 0;
        std::int32_t number = -1;
        std::uint64_t hash = 0;
    };

    void Place(const Slot& slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = slot.hash & mask;
        while (slots_[i].number >= 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }

    void Grow() {
        // The doubled vector is swapped in first, so that Place takes its mask from the new size
        // while old holds the entries to be moved.
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.number >= 0) Place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// ---------------------------------------------------------------------------------------------
class Writer {
public:
    explicit Writer(int estimate) {
        // The estimate sets just the first buffer size; Room enlarges the buffer when it falls
        // short. Even a zero or negative estimate gives 512 bytes, so the six header bytes skipped
        // below exist when Finish fills them.
        const std::size_t first = estimate <= 256 ? 512 : static_cast<std::size_t>(estimate) + 256;
        buf_.resize(first);
        pos_ = 6;
    }

    std::vector<std::uint8_t> Finish(const Value& root) {
        WriteValue(root, 0);
        buf_.resize(pos_);
        // Filled in last, because the table sizes are known once the tree is written. The high
        // byte of each count is stored, capped so that it fits: 700 strings give 700 >> 8 = 2.
        buf_[0] = static_cast<std::uint8_t>(std::min<std::int32_t>(stringCounter_, 65535) >> 8);
        buf_[1] = static_cast<std::uint8_t>(std::min<std::int32_t>(objectCounter_, 65535) >> 8);
        buf_[2] = buf_[3] = buf_[4] = buf_[5] = 0;
        return std::move(buf_);
    }

private:
    // Makes sure that n bytes can be written at pos_. Resizing may move the buffer, so a pointer
    // into buf_ must not be held across a call. Doubling keeps moves rare, and the second operand
    // covers a single request larger than the whole buffer.
    void Room(std::size_t n) {
        if (pos_ + n <= buf_.size()) return;
        buf_.resize(std::max(buf_.size() * 2, buf_.size() + n));
    }
    void Byte(std::uint8_t b) {
        Room(1);
        buf_[pos_++] = b;
    }
    template <class T>
    void Raw(T v) {  // caller made room
        StoreLE(buf_.data() + pos_, v);
        pos_ += sizeof v;
    }
    template <class T>
    void Tagged(std::uint8_t tag, T v) {
        Room(1 + sizeof v);
        buf_[pos_++] = tag;
        Raw(v);
    }

    void Int32(std::int32_t v) {
        // Five bytes cover the longest form. 200 takes two bytes, 1000 and -1 take three, and
        // 100000 takes five.
        Room(5);
        if (v >= 0 && v <= 255) {
            buf_[pos_++] = TInt32Byte;
            buf_[pos_++] = static_cast<std::uint8_t>(v);
        } else if (v >= -32768 && v <= 32767) {
            buf_[pos_++] = TInt32Short;
            Raw(static_cast<std::int16_t>(v));
        } else {
            buf_[pos_++] = TInt32;
            Raw(v);
        }
    }

    void UInt32(std::uint32_t v) {
        // There is no one-byte form as there is for int32, so 5 takes three bytes here.
        Room(5);
        if (v <= 65535) {
            buf_[pos_++] = TUInt32Short;
            Raw(static_cast<std::uint16_t>(v));
        } else {
            buf_[pos_++] = TUInt32;
            Raw(v);
        }
    }

    // Count head; `reserve` is the room the content is expected to need.
    void Count(std::uint8_t kind, std::size_t n, std::size_t reserve) {
        if (n > static_cast<std::size_t>(BinMsg::MaxCount))
            throw EncodeError("BinMsg: count " + std::to_string(n) + " exceeds the format's limit of 2^26 - 1");
        // Callers that go on with Raw depend on this: the packed array cases ask for their
        // sub-code and items here and then write without further checks.
        Room(5 + reserve);
        // The head's low five bits select one to four bytes and hold the count's highest bits; the
        // rest follows high byte first. A list of 300 becomes 0x91 0x2C. 2047 and 0x3FFFF take the
        // next longer form although they would fit, and String works out its head length from the
        // same limits.
        const auto c = static_cast<std::uint32_t>(n);
        if (c <= 15) {
            buf_[pos_++] = static_cast<std::uint8_t>(kind | c);
        } else if (c <= 2046) {
            buf_[pos_++] = static_cast<std::uint8_t>(kind | 0x10 | (c >> 8));
            buf_[pos_++] = static_cast<std::uint8_t>(c);
        } else if (c <= 0x3FFFE) {
            buf_[pos_++] = static_cast<std::uint8_t>(kind | 0x18 | (c >> 16));
            buf_[pos_++] = static_cast<std::uint8_t>(c >> 8);
            buf_[pos_++] = static_cast<std::uint8_t>(c);
        } else {
            buf_[pos_++] = static_cast<std::uint8_t>(kind | 0x1C | (c >> 24));
            buf_[pos_++] = static_cast<std::uint8_t>(c >> 16);
            buf_[pos_++] = static_cast<std::uint8_t>(c >> 8);
            buf_[pos_++] = static_cast<std::uint8_t>(c);
        }
    }

    void String(const std::u16string& s) {
        const std::size_t n = s.size();
        // Strings of 1 to 255 units take part in the table. Reader::EnterString must apply the
        // same limits, or the numbers of later strings would shift.
        const bool shortString = n >= 1 && n <= 255;
        const std::uint64_t hash = shortString ? StringNumbers::Hash(s) : 0;
        if (shortString) {
            const std::int32_t number = usedStrings_.Find(s, hash);
            if (number >= 0) {
                Room(3);
                // Numbers up to 1023 take two bytes, with bits 8 and 9 in the tag: string 300
                // becomes 29, 44. Larger ones need three bytes, and 16 bits suffice because
                // numbering stops at 65535.
                if (number <= 1023) {
                    buf_[pos_++] = static_cast<std::uint8_t>(TStringRefShort + (number >> 8));
                    buf_[pos_++] = static_cast<std::uint8_t>(number);
                } else {
                    buf_[pos_++] = TStringRef;
                    Raw(static_cast<std::uint16_t>(number));
                }
                return;
            }
        }
        if (n > 0x7FFFFFFF / 3) throw EncodeError("BinMsg: string too long");
        // The count is in UTF-16 units, not bytes, so it is right whatever the text turns out to
        // hold. A unit needs at most three bytes, and reserving them all now lets the loop write
        // through a raw pointer without checking room.
        Count(KAscii, n, n * 3);
        // Steps back over the head to its first byte, the one that holds the kind. The limits
        // repeat those in Count and must change with them.
        const std::size_t head = pos_ - (n <= 15 ? 1 : n <= 2046 ? 2 : n <= 0x3FFFE ? 3 : 4);
        std::uint8_t* out = buf_.data() + pos_;
        bool ascii = true;
        for (char16_t u : s) {
            if (u < 0x80) {
                *out++ = static_cast<std::uint8_t>(u);
                continue;
            }
            if (ascii) {
                buf_[head] ^= 0x60;  // kind 0x20 becomes 0x40 at the first non-ASCII unit
                ascii = false;
            }
            // Two bytes carry 11 bits: 0xE9 becomes 0xC3 0xA9.
            if (u < 0x800) {
                *out++ = static_cast<std::uint8_t>(0xC0 | (u >> 6));
                *out++ = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
            } else {  // surrogate halves too, each on its own
                *out++ = static_cast<std::uint8_t>(0xE0 | (u >> 12));
                *out++ = static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
            }
        }
        pos_ = static_cast<std::size_t>(out - buf_.data());
        // Entered after it is written, so the first occurrence stands in full. Once 65536 strings
        // are numbered, new ones are written out each time. The table keeps a view of s, so s must
        // stay in place until the message is finished.
        if (shortString && stringCounter_ < 65536) usedStrings_.Insert(s, hash, stringCounter_++);
    }

    void Color(const engine::Color& c) {
        // Each channel is reduced to a byte, so precision is lost: 0.5 is read back as 127 / 255,
        // about 0.498.
        Raw(ColorByte(c.r));
        Raw(ColorByte(c.g));
        Raw(ColorByte(c.b));
        Raw(ColorByte(c.a));
    }
    void Color32(const engine::Color32& c) {
        Raw(c.r);
        Raw(c.g);
        Raw(c.b);
        Raw(c.a);
    }
    void Floats(std::initializer_list<float> fs) {
        for (float f : fs) Raw(f);
    }
    void Bounds(const engine::Bounds& b) {
        // The message carries the centre and the full size, which is twice the extents; ReadValue
        // halves it again.
        Floats({b.center.x, b.center.y, b.center.z, b.extents.x * 2, b.extents.y * 2, b.extents.z * 2});
    }

    void Date(const DateTime& d) {
        const DateTime utc = d.ToUniversalTime();
        // The division truncates toward zero, so fractions of a second are lost. Dates before 1980
        // give negative counts, and the signed 32-bit range reaches about 68 years either way.
        const std::int64_t seconds = (utc.ticks - Epoch1980Ticks) / DateTime::TicksPerSecond;
        if (seconds < INT32_MIN || seconds > INT32_MAX)
            throw EncodeError("BinMsg: date-time outside the format's range (signed 32-bit seconds from 1980)");
        Tagged(TDateTime, static_cast<std::int32_t>(seconds));
    }

    static void CheckDepth(int depth) {
        // depth is the number of containers already open. Tables, lists, arrays, queues and stacks
        // are not tracked one by one, so one that contains itself is caught when the recursion
        // arrives at the limit.
        if (depth >= BinMsg::MaxDepth)
            throw EncodeError("BinMsg: nesting deeper than " + std::to_string(BinMsg::MaxDepth) +
                              " levels (or a container that contains itself)");
    }

    // Writes one value with its tag or counted head. Containers check the depth before anything is
    // written and pass depth + 1 to their children; WriteArray and WriteObject are handed the
    // raised depth and use it unchanged.
    void WriteValue(const Value& v, int depth) {
        switch (v.kind()) {
            case Kind::Null: Byte(TNull); return;
            case Kind::String: String(v.get<std::u16string>()); return;
            case Kind::Int32: Int32(v.get<std::int32_t>()); return;
            case Kind::Bool: Byte(v.get<bool>() ? TTrue : TFalse); return;
            case Kind::Float32: Tagged(TFloat32, v.get<float>()); return;
            case Kind::Byte: Tagged(TByte, v.get<std::uint8_t>()); return;
            case Kind::Table: {
                CheckDepth(depth);
                const Table& t = v.table();
                // Six bytes a pair is a first guess for the buffer. Each key and value still makes
                // its own room.
                Count(KTable, t.size(), t.size() * 6);
                for (const auto& [key, value] : t) {
                    WriteValue(key, depth + 1);
                    WriteValue(value, depth + 1);
                }
                return;
            }
            case Kind::List: {
                CheckDepth(depth);
                const List& l = v.list();
                Count(KList, l.size(), l.size() * 2);
                for (const Value& item : l) WriteValue(item, depth + 1);
                return;
            }
            case Kind::Array: CheckDepth(depth); WriteArray(v.array(), depth + 1); return;
            case Kind::Int16: Tagged(TInt16, v.get<std::int16_t>()); return;
            case Kind::UInt16: Tagged(TUInt16, v.get<std::uint16_t>()); return;
            case Kind::Char: Tagged(TChar, static_cast<std::uint16_t>(v.get<char16_t>())); return;
            case Kind::Int64: Tagged(TInt64, v.get<std::int64_t>()); return;
            case Kind::UInt64: Tagged(TUInt64, v.get<std::uint64_t>()); return;
            case Kind::UInt32: UInt32(v.get<std::uint32_t>()); return;
            case Kind::Float64: Tagged(TFloat64, v.get<double>()); return;
            case Kind::Vector2: {
                const auto& x = v.get<engine::Vector2>();
                // One request covers the tag and both floats, 1 + 2 * 4 bytes, because Raw and
                // Floats do not check.
                Room(9); Raw(TVector2); Floats({x.x, x.y});
                return;
            }
            case Kind::Vector3: {
                const auto& x = v.get<engine::Vector3>();
                Room(13); Raw(TVector3); Floats({x.x, x.y, x.z});
                return;
            }
            case Kind::Vector4: {
                const auto& x = v.get<engine::Vector4>();
                Room(17); Raw(TVector4); Floats({x.x, x.y, x.z, x.w});
                return;
            }
            case Kind::DateTime: Date(v.get<DateTime>()); return;
            case Kind::Color: Room(5); Raw(TColor); Color(v.get<engine::Color>()); return;
            case Kind::Color32: Room(5); Raw(TColor32); Color32(v.get<engine::Color32>()); return;
            case Kind::Rect: {
                const auto& r = v.get<engine::Rect>();
                Room(17); Raw(TRect); Floats({r.x, r.y, r.width, r.height});
                return;
            }
            case Kind::Quaternion: {
                const auto& q = v.get<engine::Quaternion>();
                // Rotations and bounds share a tag, and the byte after it tells them apart: 1 for
                // a quaternion, 0 for bounds. Four floats then make 18 bytes in all, and the six
                // floats of bounds make 26.
                Room(18); Raw(TBoundsOrRotation); Raw(std::uint8_t{1}); Floats({q.x, q.y, q.z, q.w});
                return;
            }
            case Kind::Bounds:
                Room(26); Raw(TBoundsOrRotation); Raw(std::uint8_t{0}); Bounds(v.get<engine::Bounds>());
                return;
            case Kind::Stack: {
                CheckDepth(depth);
                const Stack& s = v.stack();
                // Stacks and queues travel as arrays with a sub-code of their own. Items go out in
                // storage order, and Reader pushes or enqueues them in that same order.
                Count(KArray, s.items.size(), 1 + s.items.size() * 2);
                Raw(CStackSub);
                for (const Value& item : s.items) WriteValue(item, depth + 1);
                return;
            }
            case Kind::Queue: {
                CheckDepth(depth);
                const Queue& q = v.queue();
                Count(KArray, q.items.size(), 1 + q.items.size() * 2);
                Raw(CQueueSub);
                for (const Value& item : q.items) WriteValue(item, depth + 1);
                return;
            }
            case Kind::Object: CheckDepth(depth); WriteObject(v.get<ObjectPtr>(), depth + 1); return;
        }
        Byte(TNull);  // unreachable: every kind is handled above
    }

    void TypeCode(const TypeDesc& t, int depth) {
        // The check bounds the chain of nested element types. An array whose elements are
        // one-dimensional int32 arrays has the type code 56 followed by 9.
        CheckDepth(depth);
        switch (t.kind) {
            case Kind::Null: Byte(CAny); return;
            case Kind::Bool: Byte(CBool); return;
            case Kind::Byte: Byte(CByte); return;
            case Kind::Char: Byte(CChar); return;
            case Kind::Int16: Byte(CInt16); return;
            case Kind::UInt16: Byte(CUInt16); return;
            case Kind::Int32: Byte(CInt32); return;
            case Kind::UInt32: Byte(CUInt32); return;
            case Kind::Int64: Byte(CInt64); return;
            case Kind::UInt64: Byte(CUInt64); return;
            case Kind::Float32: Byte(CFloat32); return;
            case Kind::Float64: Byte(CFloat64); return;
            case Kind::DateTime: Byte(CDateTime); return;
            case Kind::Vector2: Byte(CVector2); return;
            case Kind::Vector3: Byte(CVector3); return;
            case Kind::Vector4: Byte(CVector4); return;
            case Kind::Color: Byte(CColor); return;
            case Kind::Color32: Byte(CColor32); return;
            case Kind::Rect: Byte(CRect); return;
            case Kind::Bounds: Byte(CBoundsOrRotation); Byte(0); return;
            case Kind::Quaternion: Byte(CBoundsOrRotation); Byte(1); return;
            case Kind::String: Byte(CString); return;
            case Kind::Table: Byte(CTable); return;
            case Kind::List: Byte(CList); return;
            case Kind::Queue: Byte(CQueue); return;
            case Kind::Stack: Byte(CStack); return;
            case Kind::Array:
                // The codes for ranks 1 to 4 are 56 to 59. A rank of 5 would give 60, which is the
                // code for a queue.
                if (t.rank < 1 || t.rank > 4 || !t.element)
                    throw EncodeError("BinMsg: nested array types hold rank 1 to 4 only");
                Byte(static_cast<std::uint8_t>(CNestedArray + t.rank));
                TypeCode(*t.element, depth + 1);
                return;
            case Kind::Object:
                if (!t.classInfo) throw EncodeError("BinMsg: array of a class type without a registered class");
                Byte(CClass);
                // The names go through String, so they enter the string table like other text and
                // a later mention can be a reference. The reader has to take them in through the
                // same table.
                String(t.classInfo->moduleName);
                String(t.classInfo->fullName);
                return;
        }
    }

    void CheckElements(const Array& a) {
        // Runs before the array's head is written. The typed loops in WriteArray fetch items by
        // type and mostly write them without tags, so both the number of items and their kinds
        // must be right beforehand. Dimensions of 2 by 3 need exactly 6 items.
        std::size_t product = 1;
        for (std::int32_t d : a.lengths) {
            if (d < 0) throw EncodeError("BinMsg: negative array dimension");
            product *= static_cast<std::size_t>(d);
        }
        if (product != a.items.size()) throw EncodeError("BinMsg: array dimensions do not match its items");
        if (a.elementType.isAny()) return;
        for (const Value& item : a.items)
            if (!a.elementType.accepts(item))
                throw EncodeError(std::string("BinMsg: ") + Value::KindName(item.kind()) +
                                  " item in an array of another element type");
    }

    void WriteArray(const Array& a, int depth) {
        const int rank = a.rank();
        if (rank < 1 || rank > 4) throw EncodeError("BinMsg: arrays hold one to four dimensions");
        CheckElements(a);
        const std::size_t n = a.items.size();
        if (rank > 1) {
            // The first length is the count, the others follow as int32 values, and then come the
            // element type and the tagged items. A 2 by 3 int32 array starts with 0x62, 33, 7, 3,
            // 9. The room guess allows for the sub-code and three lengths of five bytes.
            Count(KArray, static_cast<std::size_t>(a.lengths[0]), 1 + 5 * 3 + n * 2);
            Raw(static_cast<std::uint8_t>(CMultiDim + rank));
            for (int d = 1; d < rank; ++d) Int32(a.lengths[d]);
            TypeCode(a.elementType, depth);
            for (const Value& item : a.items) WriteValue(item, depth);
            return;
        }
        const TypeDesc& t = a.elementType;
        // Frequent element types go packed: one type code for the whole array, then bare payloads.
        // Int32 and string items keep their own heads because their size varies. The last case
        // writes the remaining types with a tagged value for each item.
        switch (t.kind) {
            case Kind::Bool:
                Count(KArray, n, 1 + n);
                Raw(CBool);
                // A flag takes one byte and uses the tag values, so false is written as 2, not 0.
                for (const Value& item : a.items) Raw(item.get<bool>() ? TTrue : TFalse);
                return;
            case Kind::Byte:
                Count(KArray, n, 1 + n);
                Raw(CByte);
                for (const Value& item : a.items) Raw(item.get<std::uint8_t>());
                return;
            case Kind::Int32:
                // Two bytes is the shortest int32 form; Int32 asks for more room when an item
                // needs it.
                Count(KArray, n, 1 + n * 2);
                Raw(CInt32);
                for (const Value& item : a.items) Int32(item.get<std::int32_t>());
                return;
            case Kind::Float32:
                Count(KArray, n, 1 + n * 4);
                Raw(CFloat32);
                for (const Value& item : a.items) Raw(item.get<float>());
                return;
            case Kind::Vector2:
                Count(KArray, n, 1 + n * 8);
                Raw(CVector2);
                for (const Value& item : a.items) {
                    const auto& x = item.get<engine::Vector2>();
                    Floats({x.x, x.y});
                }
                return;
            case Kind::Vector3:
                Count(KArray, n, 1 + n * 12);
                Raw(CVector3);
                for (const Value& item : a.items) {
                    const auto& x = item.get<engine::Vector3>();
                    Floats({x.x, x.y, x.z});
                }
                return;
            case Kind::Vector4:
                Count(KArray, n, 1 + n * 16);
                Raw(CVector4);
                for (const Value& item : a.items) {
                    const auto& x = item.get<engine::Vector4>();
                    Floats({x.x, x.y, x.z, x.w});
                }
                return;
            case Kind::Color:
                Count(KArray, n, 1 + n * 4);
                Raw(CColor);
                for (const Value& item : a.items) Color(item.get<engine::Color>());
                return;
            case Kind::Color32:
                Count(KArray, n, 1 + n * 4);
                Raw(CColor32);
                for (const Value& item : a.items) Color32(item.get<engine::Color32>());
                return;
            case Kind::String:
                Count(KArray, n, 1 + n * 2);
                Raw(CString);
                for (const Value& item : a.items) {
                    // The null tag keeps a missing string apart from an empty one, which has a
                    // string head with count 0.
                    if (item.isNull()) Byte(TNull);
                    else String(item.get<std::u16string>());
                }
                return;
            default:
                // The element type is written even when there are no items, so an empty array
                // keeps it. Items still carry their tags: an int64 takes nine bytes each.
                Count(KArray, n, 1 + n * 2);
                if (t.isAny()) Raw(CAny);
                else TypeCode(t, depth);
                for (const Value& item : a.items) WriteValue(item, depth);
                return;
        }
    }

    void WriteObject(const ObjectPtr& o, int depth) {
        // Objects are recognised by address, not by content. One object reached twice is written
        // once and then referred to by number, while two equal objects are written separately.
        const ClassObject* key = o.get();
        if (usedObjects_) {
            auto it = usedObjects_->find(key);
            if (it != usedObjects_->end()) {
                Byte(TObjectRef);
                Int32(it->second);
                return;
            }
        } else {
            // The map is created at the first object, when there is nothing to look up yet, so
            // messages without class objects do without it.
            usedObjects_ = std::make_unique<std::unordered_map<const ClassObject*, std::int32_t>>();
            usedObjects_->reserve(64);
        }
        const ClassInfo* info = ClassRegistry::Of(*o);
        if (!info) throw EncodeError(std::string("BinMsg: class not registered for encoding: ") + typeid(*o).name());
        // An object has no number until its fields are written, so a reference to one that is
        // still open could not be expressed. Meeting it again inside itself is therefore an error.
        if (!openObjects_.insert(key).second)
            throw EncodeError("BinMsg: class object " + Utf16ToUtf8(info->fullName) + " contains itself");
        Byte(TObject);
        String(info->moduleName);
        String(info->fullName);
        // Count and names travel with the values, which lets the reader match fields by name
        // instead of by position.
        Int32(static_cast<std::int32_t>(info->fields.size()));
        for (const FieldInfo& f : info->fields) {
            String(f.name);
            // Field values are copies; the string table refers into them until the message is done.
            WriteValue(fieldValues_.emplace_back(f.get(*o)), depth);
        }
        openObjects_.erase(key);
        // Numbered after its fields, so inner objects come first: an outer object holding one
        // inner object gets 1 and the inner one 0. ReadObject appends to its list at the same
        // point.
        usedObjects_->emplace(key, objectCounter_++);
    }

    std::vector<std::uint8_t> buf_;
    std::size_t pos_ = 0;
    std::int32_t stringCounter_ = 0;
    std::int32_t objectCounter_ = 0;
    StringNumbers usedStrings_;
    std::unique_ptr<std::unordered_map<const ClassObject*, std::int32_t>> usedObjects_;
    // Objects whose fields are being written at the moment, as opposed to usedObjects_, which
    // holds the finished ones.
    std::unordered_set<const ClassObject*> openObjects_;
    // A deque, because adding at its end leaves earlier values in place; a growing vector would
    // move them and leave the string table with dangling views. Holding the copies also keeps the
    // objects they refer to alive, so an address in usedObjects_ cannot be taken over by another
    // object.
    std::deque<Value> fieldValues_;
};

// ---------------------------------------------------------------------------------------------
class Reader {
public:
    // Needs at least six bytes, which Decode checks before it builds a Reader. Pointers into the
    // data are kept, so the data must outlive the Reader.
    explicit Reader(std::span<const std::uint8_t> data)
        : begin_(data.data()), p_(data.data()), end_(data.data() + data.size()), budget_(data.size()) {
        // The header's table-size hints are not trusted: tables grow with what the data really hold.
        p_ += 6;
    }

    Value Root() { return ReadValue(0); }

private:
    // Marked noreturn so that functions may end in a call to it without returning a value.
    [[noreturn]] static void Fail(const std::string& what) { throw DecodeError("BinMsg: " + what); }

    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
    void Need(std::size_t n) const {
        // Reads that advance p_ pass through this test first, which keeps p_ at or before end_ and
        // so keeps Remaining from wrapping around.
        if (Remaining() < n) Fail("data end inside a value");
    }
    std::uint8_t U8() {
        Need(1);
        return *p_++;
    }
    template <class T>
    T LE() {
        Need(sizeof(T));
        T v = LoadLE<T>(p_);
        p_ += sizeof(T);
        return v;
    }

    static void CheckDepth(int depth) {
        // Uses the same limit and the same way of counting as Writer, so a tree it accepts is not
        // refused here. It also stops damaged input from exhausting the call stack.
        if (depth >= BinMsg::MaxDepth) Fail("nesting deeper than " + std::to_string(BinMsg::MaxDepth) + " levels");
    }

    std::uint32_t Count(std::uint8_t head) {
        // Undoes Writer::Count. Below 16 the five bits are the count itself, 16 to 23 carry its
        // three highest bits, and 24 upwards its two highest. 0x91 0x2C gives 17 here, so the
        // count is 1 * 256 + 44 = 300.
        const std::uint32_t c = head & 0x1F;
        if (c < 16) return c;
        if (c < 24) return ((c & 7) << 8) | U8();
        if (c < 28) {
            Need(2);
            const std::uint32_t v = ((c & 3) << 16) | (std::uint32_t(p_[0]) << 8) | p_[1];
            p_ += 2;
            return v;
        }
        Need(3);
        const std::uint32_t v = ((c & 3) << 24) | (std::uint32_t(p_[0]) << 16) | (std::uint32_t(p_[1]) << 8) | p_[2];
        p_ += 3;
        return v;
    }

    // Every element takes at least `minBytes`; a count that the rest of the data cannot hold is damage.
    void CheckCount(std::uint64_t count, std::size_t minBytes) const {
        // The product cannot wrap: the counts passed in stay below 2^32, and minBytes is at most
        // 16.
        if (count * minBytes > Remaining()) Fail("count " + std::to_string(count) + " exceeds the remaining data");
    }

    // Room reserved ahead for a container. Nested containers all see the same remaining bytes, so a
    // full reservation at every open level would multiply. Up to 256 elements are always reserved;
    // beyond that a container draws on one budget of the input's size, given back once it is filled.
    // Memory not yet backed by read elements so stays below the input's size plus 256 elements per
    // open level, and a big list or table still gets its room at once instead of growing into it.
    class Reservation {
    public:
        Reservation(Reader& reader, std::uint64_t count) : reader_(reader) {
            // With a budget of 1000, a list of 900 gets 256 plus 644 and leaves 356. A list of 700
            // inside it then gets 256 plus 356, or 612, and grows past that in the ordinary way.
            const std::uint64_t base = std::min<std::uint64_t>(count, 256);
            extra_ = static_cast<std::size_t>(std::min<std::uint64_t>(count - base, reader.budget_));
            reader.budget_ -= extra_;
            size = static_cast<std::size_t>(base) + extra_;
        }
        // Gives the share back when the container's block ends, also when an exception unwinds it.
        // Copying is deleted because a copy would give the same share back twice.
        ~Reservation() { reader_.budget_ += extra_; }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

        std::size_t size = 0;

    private:
        Reader& reader_;
        std::size_t extra_ = 0;
    };

    std::int32_t Int32Value() {
        // For places where the format demands an int32: array dimensions, field counts, object
        // numbers and packed int32 items. Other integer tags, such as TByte, are errors here.
        const std::uint8_t tag = U8();
        switch (tag) {
            case TInt32Byte: return U8();
            case TInt32Short: return LE<std::int16_t>();
            case TInt32: return LE<std::int32_t>();
            default: Fail("expected an int32 value, found tag " + std::to_string(tag));
        }
    }

    engine::Color ColorPayload() {
        Need(4);
        engine::Color c{p_[0] / 255.0f, p_[1] / 255.0f, p_[2] / 255.0f, p_[3] / 255.0f};
        p_ += 4;
        return c;
    }
    engine::Color32 Color32Payload() {
        Need(4);
        engine::Color32 c{p_[0], p_[1], p_[2], p_[3]};
        p_ += 4;
        return c;
    }
    engine::Vector2 V2() {
        Need(8);
        const float x = LoadLE<float>(p_), y = LoadLE<float>(p_ + 4);
        p_ += 8;
        return {x, y};
    }
    engine::Vector3 V3() {
        Need(12);
        const float x = LoadLE<float>(p_), y = LoadLE<float>(p_ + 4), z = LoadLE<float>(p_ + 8);
        p_ += 12;
        return {x, y, z};
    }
    engine::Vector4 V4() {
        Need(16);
        engine::Vector4 v{LoadLE<float>(p_), LoadLE<float>(p_ + 4), LoadLE<float>(p_ + 8), LoadLE<float>(p_ + 12)};
        p_ += 16;
        return v;
    }

    Value Date() {
        // The message carries UTC seconds, and the result is converted to local time, so the
        // reading machine's time zone decides the clock fields.
        const std::int32_t seconds = LE<std::int32_t>();
        return Value(DateTime(Epoch1980Ticks + std::int64_t(seconds) * DateTime::TicksPerSecond, DateTimeKind::Utc)
                         .ToLocalTime());
    }

    // The string table records where each entered string's bytes lie instead of keeping a copy: a
    // table of tens of thousands of string copies cost more to build and free than the decoding itself.
    struct EnteredString {
        std::size_t offset;  // of the string's first byte in the message
        // Sixteen bits are ample, since EnterString admits at most 255 units.
        std::uint16_t units;
        bool unicode;
    };

    void EnterString(const std::uint8_t* start, std::size_t units, bool unicode) {
        // The same limits as in Writer::String, applied to strings read in full; those that arrive
        // as references are not entered again. An entry's position in the vector is its number.
        if (units >= 1 && units <= 255 && strings_.size() < 65536)
            strings_.push_back({static_cast<std::size_t>(start - begin_), static_cast<std::uint16_t>(units), unicode});
    }

    // Units of UTF-8 bytes already checked when the string was first read.
    static void CheckedUnicode(const std::uint8_t* p, std::size_t units, std::u16string& s) {
        // Walks by lead byte alone: below 0x80 one byte, below 0xE0 two, otherwise three. This
        // holds because UnicodeString refused other forms before it entered the string.
        s.resize(units);
        for (std::size_t i = 0; i < units; ++i) {
            const std::uint8_t lead = *p;
            if (lead < 0x80) {
                s[i] = lead;
                p += 1;
            } else if (lead < 0xE0) {
                s[i] = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            } else {
                s[i] = static_cast<char16_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                p += 3;
            }
        }
    }

    // Strings are built inside the value that returns them: moving a short string copies its units.
    Value StringRef(std::uint32_t number) {
        // Numbers exist just for strings already read, so a reference to a later string fails here
        // too.
        if (number >= strings_.size()) Fail("reference to string " + std::to_string(number) + " never entered");
        const EnteredString& e = strings_[number];
        const std::uint8_t* start = begin_ + e.offset;
        if (!e.unicode) return Value(std::in_place_type<std::u16string>, start, start + e.units);
        Value text(std::in_place_type<std::u16string>);
        CheckedUnicode(start, e.units, *text.tryGet<std::u16string>());
        return text;
    }

    Value AsciiString(std::uint32_t n) {
        Need(n);
        std::uint8_t high = 0;
        // Gathers the bits of all the bytes and tests once at the end: a single byte of 0x80 or
        // more sets the top bit of the result.
        for (std::uint32_t i = 0; i < n; ++i) high |= p_[i];
        if (high >= 0x80) Fail("non-ASCII byte in an ASCII string");
        // Entered before p_ moves on, because the table needs the position of the first byte.
        EnterString(p_, n, false);
        p_ += n;
        return Value(std::in_place_type<std::u16string>, p_ - n, p_);
    }

    Value UnicodeString(std::uint32_t n) {
        Need(n);  // each code unit takes at least one byte
        const std::uint8_t* start = p_;
        // The count is in units, so the string can be sized at once. After the check above it
        // takes at most two bytes of memory for each byte left in the message.
        Value text(std::in_place_type<std::u16string>, n, u'\0');
        std::u16string& s = *text.tryGet<std::u16string>();
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t lead = U8();
            if (lead < 0x80) {
                s[i] = lead;
            } else if (lead < 0xC2) {
                // 0x80 to 0xBF are continuation bytes and cannot lead, and 0xC0 and 0xC1 would
                // spell values below 0x80 in two bytes.
                Fail("bad UTF-8 lead byte");
            } else if (lead < 0xE0) {
                const std::uint8_t b1 = U8();
                if ((b1 & 0xC0) != 0x80) Fail("bad UTF-8 continuation byte");
                s[i] = static_cast<char16_t>(((lead & 0x1F) << 6) | (b1 & 0x3F));
            } else if (lead < 0xF0) {
                Need(2);
                const std::uint8_t b1 = p_[0], b2 = p_[1];
                p_ += 2;
                if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) Fail("bad UTF-8 continuation byte");
                const auto u = static_cast<char16_t>(((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
                // Refuses three bytes for a value that fits in two, such as 0xE0 0x80 0x80.
                if (u < 0x800) Fail("overlong UTF-8 sequence");
                s[i] = u;  // surrogate halves come one by one, as the encoder writes them
            } else {
                // Lead bytes from 0xF0 upwards would start four-byte sequences, which the encoder
                // does not write. U+1F600 comes as two units, 0xED 0xA0 0xBD and 0xED 0xB8 0x80.
                Fail("bad UTF-8 lead byte");
            }
        }
        EnterString(start, n, true);
        return text;
    }

    // A string value: counted, a reference, or (where allowed) null.
    Value StringValue(bool allowNull) {
        // A narrower counterpart of ReadValue for class names, field names and string array items,
        // where another kind of value is an error.
        const std::uint8_t head = U8();
        if (head == TNull && allowNull) return Value();
        if (head == TStringRef) return StringRef(LE<std::uint16_t>());
        if (head >= TStringRefShort && head <= TStringRefShort + 3)
            return StringRef((std::uint32_t(head & 3) << 8) | U8());
        const std::uint8_t kind = head & 0xE0;
        if (kind == KAscii) return AsciiString(Count(head));
        if (kind == KUnicode) return UnicodeString(Count(head));
        Fail("expected a string value, found tag " + std::to_string(head));
    }

    TypeDesc ReadType(std::uint8_t code, int depth) {
        // The caller has already read the code. Nested array types read the next code and recurse,
        // so the depth is checked here as well.
        CheckDepth(depth);
        switch (code) {
            case CAny: return TypeDesc::Any();
            case CBool: return TypeDesc::Of(Kind::Bool);
            case CByte: return TypeDesc::Of(Kind::Byte);
            case CChar: return TypeDesc::Of(Kind::Char);
            case CInt16: return TypeDesc::Of(Kind::Int16);
            case CUInt16: return TypeDesc::Of(Kind::UInt16);
            // 7, 8 and 10 are the tags of the shorter int32 and uint32 forms. They are accepted as
            // element types too, although the writer uses 9 and 11.
            case 7: case 8: case CInt32: return TypeDesc::Of(Kind::Int32);
            case 10: case CUInt32: return TypeDesc::Of(Kind::UInt32);
            case CInt64: return TypeDesc::Of(Kind::Int64);
            case CUInt64: return TypeDesc::Of(Kind::UInt64);
            case CFloat32: return TypeDesc::Of(Kind::Float32);
            case CFloat64: return TypeDesc::Of(Kind::Float64);
            case CDateTime: return TypeDesc::Of(Kind::DateTime);
            case CVector2: return TypeDesc::Of(Kind::Vector2);
            case CVector3: return TypeDesc::Of(Kind::Vector3);
            case CVector4: return TypeDesc::Of(Kind::Vector4);
            case CColor: return TypeDesc::Of(Kind::Color);
            case CColor32: return TypeDesc::Of(Kind::Color32);
            case CRect: return TypeDesc::Of(Kind::Rect);
            case CBoundsOrRotation: {
                const std::uint8_t sub = U8();
                if (sub == 0) return TypeDesc::Of(Kind::Bounds);
                if (sub == 1) return TypeDesc::Of(Kind::Quaternion);
                Fail("unknown bounding-box/rotation element type " + std::to_string(sub));
            }
            case CString: return TypeDesc::Of(Kind::String);
            case CTable: return TypeDesc::Of(Kind::Table);
            case CList: return TypeDesc::Of(Kind::List);
            case CQueue: return TypeDesc::Of(Kind::Queue);
            case CStack: return TypeDesc::Of(Kind::Stack);
            case CNestedArray + 1: case CNestedArray + 2: case CNestedArray + 3: case CNestedArray + 4:
                // The rank lies in the code itself, and the type of the inner elements follows in
                // the next byte.
                return TypeDesc::ArrayOf(ReadType(U8(), depth + 1), code - CNestedArray);
            case CClass: case CClassAlt: return TypeDesc::Class(ResolveClass());
            default: Fail("unknown element type code " + std::to_string(code));
        }
    }

    const ClassInfo& ResolveClass() {
        // Module first, then class name, as the writer sends them; either may be a string
        // reference. An unregistered class ends decoding, since there is no description to create
        // it from or to find its fields in.
        const Value module = StringValue(false);
        const Value name = StringValue(false);
        const ClassInfo* info = ClassRegistry::Find(module.string(), name.string());
        if (!info) Fail("class not registered: " + name.utf8() + " in " + module.utf8());
        return *info;
    }

    void CheckElement(const TypeDesc& t, const Value& v) {
        // Tagged items state their own kind, so they can disagree with the element type declared
        // for the array.
        if (!t.accepts(v)) Fail(std::string(Value::KindName(v.kind())) + " item in an array of another element type");
    }

    // Smallest encoded size of one element of a packed sub-code.
    Value ReadArray(std::uint8_t head, int depth) {
        const std::uint32_t n = Count(head);
        // The sub-code decides what the count means: the number of items in a one-dimensional
        // array, queue or stack, or the first length of an array with more dimensions.
        const std::uint8_t sub = U8();
        switch (sub) {
            case CAny: {
                CheckCount(n, 1);
                std::vector<Value> items;
                const Reservation room(*this, n);
                items.reserve(room.size);
                for (std::uint32_t i = 0; i < n; ++i) items.push_back(ReadValue(depth));
                return Value(Array::Make(TypeDesc::Any(), std::move(items)));
            }
            // The second argument is the smallest size of one item and bounds the count. An int32
            // needs a tag and at least one byte, so 2; a string may be a lone head or null tag, so
            // 1. For bools, a byte other than TTrue counts as false.
            case CBool: return Packed(n, 1, Kind::Bool, [&] { return Value(U8() == TTrue); });
            case CByte: return Packed(n, 1, Kind::Byte, [&] { return Value(U8()); });
            case CInt32: return Packed(n, 2, Kind::Int32, [&] { return Value(Int32Value()); });
            case CFloat32: return Packed(n, 4, Kind::Float32, [&] { return Value(LE<float>()); });
            case CVector2: return Packed(n, 8, Kind::Vector2, [&] { return Value(V2()); });
            case CVector3: return Packed(n, 12, Kind::Vector3, [&] { return Value(V3()); });
            case CVector4: return Packed(n, 16, Kind::Vector4, [&] { return Value(V4()); });
            case CColor: return Packed(n, 4, Kind::Color, [&] { return Value(ColorPayload()); });
            case CColor32: return Packed(n, 4, Kind::Color32, [&] { return Value(Color32Payload()); });
            case CString: return Packed(n, 1, Kind::String, [&] { return StringValue(true); });
            case CMultiDim + 2: case CMultiDim + 3: case CMultiDim + 4: {
                const int rank = sub - CMultiDim;
                std::vector<std::int32_t> dims{static_cast<std::int32_t>(n)};
                // A zero in any dimension empties the array, so the element count is judged only once
                // every dimension is read; the product saturates instead of wrapping on the way.
                constexpr std::uint64_t kSaturated = std::uint64_t{1} << 62;
                std::uint64_t product = n;
                for (int d = 1; d < rank; ++d) {
                    const std::int32_t len = Int32Value();
                    if (len < 0) Fail("negative array dimension");
                    dims.push_back(len);
                    const auto ulen = static_cast<std::uint64_t>(len);
                    // Dividing first detects the overflow before the multiplication could wrap. A
                    // later zero still brings a saturated product down to 0, while other lengths
                    // leave it far above the bytes remaining.
                    product = (ulen != 0 && product > kSaturated / ulen) ? kSaturated : product * ulen;
                }
                const TypeDesc type = ReadType(U8(), depth);
                if (product > Remaining()) Fail("array dimensions exceed the remaining data");
                std::vector<Value> items;
                const Reservation room(*this, product);
                items.reserve(room.size);
                for (std::uint64_t i = 0; i < product; ++i) {
                    items.push_back(ReadValue(depth));
                    // Checked as each item arrives, so reading stops at the first one that does
                    // not fit.
                    CheckElement(type, items.back());
                }
                return Value(std::make_shared<Array>(type, std::move(dims), std::move(items)));
            }
            case CQueueSub: {
                // This sub-code makes the value itself a queue. An array whose items are queues
                // has the type code 60 and is read by the last case.
                CheckCount(n, 1);
                auto q = std::make_shared<Queue>();
                for (std::uint32_t i = 0; i < n; ++i) q->Enqueue(ReadValue(depth));
                return Value(std::move(q));
            }
            case CStackSub: {
                CheckCount(n, 1);
                auto s = std::make_shared<Stack>();
                const Reservation room(*this, n);
                s->items.reserve(room.size);
                for (std::uint32_t i = 0; i < n; ++i) s->Push(ReadValue(depth));
                return Value(std::move(s));
            }
            case 36: case 37: case 38: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
                return Value();  // unassigned sub-codes read as null
            default: {
                // Here the sub-code is itself an element type code, and the items follow as tagged
                // values.
                const TypeDesc type = ReadType(sub, depth);
                CheckCount(n, 1);
                std::vector<Value> items;
                const Reservation room(*this, n);
                items.reserve(room.size);
                for (std::uint32_t i = 0; i < n; ++i) {
                    items.push_back(ReadValue(depth));
                    CheckElement(type, items.back());
                }
                return Value(Array::Make(type, std::move(items)));
            }
        }
    }

    template <class F>
    Value Packed(std::uint32_t n, std::size_t minBytes, Kind kind, F readOne) {
        // One check up front stops an impossible count before room is reserved. Since minBytes is
        // a lower bound, readOne still checks the bytes of each item it reads.
        CheckCount(n, minBytes);
        std::vector<Value> items;
        const Reservation room(*this, n);
        items.reserve(room.size);
        for (std::uint32_t i = 0; i < n; ++i) items.push_back(readOne());
        return Value(Array::Make(TypeDesc::Of(kind), std::move(items)));
    }

    Value ReadObject(int depth) {
        const ClassInfo& info = ResolveClass();
        const std::int32_t fieldCount = Int32Value();
        if (fieldCount < 0) Fail("negative field count");
        // A field takes at least one byte for its name and one for its value.
        CheckCount(static_cast<std::uint64_t>(fieldCount), 2);
        // Fields are then set by name, so they may come in another order than the class lists
        // them, and those not sent keep what create gave them.
        ObjectPtr object = info.create();
        for (std::int32_t i = 0; i < fieldCount; ++i) {
            const Value name = StringValue(false);
            const FieldInfo* field = info.field(name.string());
            if (!field) Fail("class " + Utf16ToUtf8(info.fullName) + " has no field " + name.utf8());
            Value value = ReadValue(depth);
            try {
                // A value the field cannot take is reported as a DecodeError that names the field
                // and class, so callers have one exception type to handle for bad messages.
                field->set(*object, value);
            } catch (const ValueCastError& e) {
                Fail("field " + name.utf8() + " of " + Utf16ToUtf8(info.fullName) + ": " + e.what());
            }
        }
        // Added after its fields, the point at which WriteObject assigns the number. Adding it
        // earlier would shift the numbers of the objects inside it.
        objects_.push_back(object);
        return Value(std::move(object));
    }

    Value ReadValue(int depth) {
        const std::uint8_t tag = U8();
        // Values below 0x20 are complete tags and are dealt with first; for the rest, the top
        // three bits select a counted kind further down.
        switch (tag) {
            case TNull: return Value();
            case TTrue: return Value(true);
            case TFalse: return Value(false);
            case TByte: return Value(U8());
            case TChar: return Value(static_cast<char16_t>(LE<std::uint16_t>()));
            case TInt16: return Value(LE<std::int16_t>());
            case TUInt16: return Value(LE<std::uint16_t>());
            case TInt32Byte: return Value(static_cast<std::int32_t>(U8()));
            case TInt32Short: return Value(static_cast<std::int32_t>(LE<std::int16_t>()));
            case TInt32: return Value(LE<std::int32_t>());
            case TUInt32Short: return Value(static_cast<std::uint32_t>(LE<std::uint16_t>()));
            case TUInt32: return Value(LE<std::uint32_t>());
            case TInt64: return Value(LE<std::int64_t>());
            case TUInt64: return Value(LE<std::uint64_t>());
            case TFloat32: return Value(LE<float>());
            case TFloat64: return Value(LE<double>());
            case TDateTime: return Date();
            case TVector2: return Value(V2());
            case TVector3: return Value(V3());
            case TVector4: return Value(V4());
            case TColor: return Value(ColorPayload());
            case TColor32: return Value(Color32Payload());
            case TRect: {
                const engine::Vector4 r = V4();
                return Value(engine::Rect{r.x, r.y, r.z, r.w});
            }
            case TBoundsOrRotation: {
                const std::uint8_t sub = U8();
                if (sub == 0) {
                    // Centre first, then the full size, which is halved into extents: a size of 4
                    // becomes an extent of 2.
                    const engine::Vector3 c = V3(), s = V3();
                    return Value(engine::Bounds{c, s * 0.5f});
                }
                if (sub == 1) {
                    const engine::Vector4 q = V4();
                    return Value(engine::Quaternion{q.x, q.y, q.z, q.w});
                }
                return Value();
            }
            case TObjectRef: {
                const std::int32_t number = Int32Value();
                // The list holds objects whose fields are complete, so an object cannot refer to
                // itself or to one that still encloses it.
                if (number < 0 || static_cast<std::size_t>(number) >= objects_.size())
                    Fail("reference to class object " + std::to_string(number) + " never entered");
                return Value(objects_[static_cast<std::size_t>(number)]);
            }
            case TObject: CheckDepth(depth); return ReadObject(depth + 1);
            case TUnassigned: return Value();
            case TStringRef: return StringRef(LE<std::uint16_t>());
            // The tag's low two bits are bits 8 and 9 of the number: 29, 44 gives 1 * 256 + 44 =
            // 300.
            case 28: case 29: case 30: case 31: return StringRef((std::uint32_t(tag & 3) << 8) | U8());
            default: break;
        }
        switch (tag & 0xE0) {
            case KAscii: return AsciiString(Count(tag));
            case KUnicode: return UnicodeString(Count(tag));
            case KArray: CheckDepth(depth); return ReadArray(tag, depth + 1);
            case KList: {
                CheckDepth(depth);
                const std::uint32_t n = Count(tag);
                CheckCount(n, 1);
                auto list = std::make_shared<List>();
                // Held until the list is complete, so that lists nested inside it draw on what is
                // left of the budget.
                const Reservation room(*this, n);
                list->reserve(room.size);
                for (std::uint32_t i = 0; i < n; ++i) list->push_back(ReadValue(depth + 1));
                return Value(std::move(list));
            }
            case KTable: {
                CheckDepth(depth);
                const std::uint32_t n = Count(tag);
                // The count is in pairs, and a pair takes at least two bytes.
                CheckCount(n, 2);
                const Reservation room(*this, n);
                auto table = std::make_shared<Table>(room.size);
                for (std::uint32_t i = 0; i < n; ++i) {
                    // Separate statements fix the reading order, key first, which two arguments of
                    // one call would not. When a key repeats, the later value replaces the earlier
                    // one.
                    Value key = ReadValue(depth + 1);
                    Value value = ReadValue(depth + 1);
                    table->insertOrAssign(std::move(key), std::move(value));
                }
                return Value(std::move(table));
            }
            default: return Value();  // kinds 0xA0 and 0xE0 are unassigned
        }
    }

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::size_t budget_;  // elements that containers may still reserve beyond their first 256
    std::vector<EnteredString> strings_;
    std::vector<ObjectPtr> objects_;
};

} // namespace

std::vector<std::uint8_t> BinMsg::Encode(const Value& o, int estimateSize) {
    // A new Writer for each call, so string and object numbers start at 0 in each message.
    return Writer(estimateSize).Finish(o);
}

Value BinMsg::Decode(std::span<const std::uint8_t> data) {
    // The header and one byte of value make the shortest message. Shorter input, empty input
    // included, gives null instead of an error.
    if (data.size() < 7) return Value();
    return Reader(data).Root();
}

std::vector<std::uint8_t> BinMsg::EncodeValue(const Value& o, int estimateSize) {
    if (used_) throw std::logic_error("a BinMsg object serves one message");
    // Set before the work starts, so an object whose encoding threw counts as used as well.
    used_ = true;
    return Encode(o, estimateSize);
}

Value BinMsg::DecodeValue(std::span<const std::uint8_t> data) {
    // Both directions share the flag, so an object that has encoded a message cannot decode one
    // afterwards.
    if (used_) throw std::logic_error("a BinMsg object serves one message");
    used_ = true;
    return Decode(data);
}
