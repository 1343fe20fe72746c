/*
 * Implements a variant value with its conversions, equality, hashing, type matching and printing,
 * plus the containers it can hold through shared pointers. A table keeps its entries in one vector
 * and adds a hash index over their positions once it is large enough. Its lookups rest on
 * Value::hash and Value::operator==, so the two must change together: values that compare equal
 * have to hash alike. Class objects are compared, hashed and printed through what ClassRegistry
 * knows of their class.
 */
#include "src/foundation/Value.h"

#include <cmath>
#include <cstring>
#include <random>
#include <ostream>

#include "src/foundation/ClassRegistry.h"

// ---- UTF conversions ----

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // No sequence yields more units than it has bytes, so this one reservation is enough.
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // extra is the number of continuation bytes and cp starts with the payload bits of the
        // lead. The lead test is loose: C0, C1 and F5 to F7 pass here and are caught by the range
        // check after the loop.
        int extra;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else throw std::invalid_argument("malformed UTF-8");
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) throw std::invalid_argument("truncated UTF-8");
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) throw std::invalid_argument("malformed UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by extra: the smallest value that needs that many continuation bytes. C0 80
        // decodes to 0 with extra = 1, which is below 0x80 and so rejected as overlong.
        static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF) throw std::invalid_argument("malformed UTF-8");
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));  // lone surrogates written as three bytes pass through
        }
        i += extra + 1;
    }
    return out;
}

// The result is well-formed UTF-8 for any input, at the price that an unpaired surrogate half does
// not survive a round trip through Utf8ToUtf16.
std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // For D834 DD1E this is 0x10000 + 0xD000 + 0x11E = 0x1D11E. The low half is read
            // before i steps over it.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Reached only by a half without its partner, since whole pairs were joined above.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// ---- Value ----

Value::Value(TablePtr v) { if (v) data_ = std::move(v); }
// As in the neighbouring constructors, a null pointer leaves data_ as initialised instead of
// storing it. Equality and hashing rely on this: they dereference a container without checking it.
Value::Value(ListPtr v) { if (v) data_ = std::move(v); }
Value::Value(ArrayPtr v) { if (v) data_ = std::move(v); }
Value::Value(StackPtr v) { if (v) data_ = std::move(v); }
Value::Value(QueuePtr v) { if (v) data_ = std::move(v); }
Value::Value(ObjectPtr v) { if (v) data_ = std::move(v); }

Value Value::NewTable(std::size_t capacity) { return Value(std::make_shared<Table>(capacity)); }
Value Value::NewList(std::size_t capacity) {
    auto l = std::make_shared<List>();
    l->reserve(capacity);
    return Value(std::move(l));
}

// The numeric value of a kind is its position in the list, so adding or moving a Kind means
// changing the list in the same way. A number beyond the end gives "unknown".
const char* Value::KindName(Kind kind) {
    static constexpr const char* names[] = {
        "null", "bool", "byte", "int16", "uint16", "int32", "uint32", "int64", "uint64", "character",
        "float32", "float64", "date-time", "vector2", "vector3", "vector4", "colour", "colour32", "rectangle",
        "rotation", "bounding box", "string", "table", "list", "array", "stack", "queue", "class object"};
    const auto i = static_cast<std::size_t>(kind);
    return i < std::size(names) ? names[i] : "unknown";
}

// Names both kinds, as in "expected a value of kind table, found string".
void Value::throwCast(Kind wanted) const {
    throw ValueCastError(std::string("expected a value of kind ") + KindName(wanted) + ", found " + KindName(kind()));
}

// These accessors return the shared container itself. A change made through one is seen by every
// Value that holds the same pointer, and a const Value does not prevent it. The reference is good
// only while some holder keeps the container alive.
Table& Value::table() const { return *get<TablePtr>(); }
List& Value::list() const { return *get<ListPtr>(); }
Array& Value::array() const { return *get<ArrayPtr>(); }
Stack& Value::stack() const { return *get<StackPtr>(); }
Queue& Value::queue() const { return *get<QueuePtr>(); }
ClassObject& Value::object() const { return *get<ObjectPtr>(); }

namespace {

// NaN counts as equal to NaN, so that a value holding one equals itself and can be found again as
// a table key. AddFloat has to follow the same rule.
template <class F>
bool SameFloat(F a, F b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// An object of an unregistered class equals only itself. Two distinct objects are equal when they
// share one ClassInfo and every field listed there compares equal.
bool SameObject(const ClassObject& a, const ClassObject& b) {
    if (&a == &b) return true;
    const ClassInfo* ia = ClassRegistry::Of(a);
    if (!ia || ia != ClassRegistry::Of(b)) return false;
    for (const FieldInfo& f : ia->fields)
        if (!(f.get(a) == f.get(b))) return false;
    return true;
}

// SipHash-1-3 over 64-bit words with a key drawn once per process: table keys come from files and
// messages, and a fixed or unkeyed hash would let crafted keys collide into quadratic decoding.
class KeyedHasher {
public:
    KeyedHasher() {
        // Drawn when the first hasher is made and then shared by all of them. Hashes therefore
        // differ from one run to the next and must not be saved or sent.
        static const std::pair<std::uint64_t, std::uint64_t> key = [] {
            std::random_device rd;
            const std::uint64_t a = (std::uint64_t(rd()) << 32) ^ rd(), b = (std::uint64_t(rd()) << 32) ^ rd();
            return std::pair{a, b};
        }();
        v0_ = key.first ^ 0x736f6d6570736575ULL;
        v1_ = key.second ^ 0x646f72616e646f6dULL;
        v2_ = key.first ^ 0x6c7967656e657261ULL;
        v3_ = key.second ^ 0x7465646279746573ULL;
    }
    // One round for each word is the "1" of SipHash-1-3; the three closing rounds in Finish are
    // the "3".
    void Add(std::uint64_t m) {
        v3_ ^= m;
        Round();
        v0_ ^= m;
        ++words_;
    }
    // Packs four units into a word. The closing word is added even when no units are left over: it
    // has the length in its top 16 bits and up to three remaining units below. "abcde" gives one
    // word for "abcd", then 5 << 48 | 'e'.
    void AddUnits(std::u16string_view s) {
        std::size_t i = 0;
        for (; i + 4 <= s.size(); i += 4)
            Add(std::uint64_t(s[i]) | std::uint64_t(s[i + 1]) << 16 | std::uint64_t(s[i + 2]) << 32 | std::uint64_t(s[i + 3]) << 48);
        std::uint64_t last = std::uint64_t(s.size()) << 48;
        for (std::size_t k = 0; i < s.size(); ++i, ++k) last |= std::uint64_t(s[i]) << (16 * k);
        Add(last);
    }
    void AddFloat(double d) {
        // SameFloat treats NaNs as equal whatever their bits, so they all enter as one fixed word.
        if (std::isnan(d)) return Add(0x7ff8000000000000ULL);
        if (d == 0) d = 0;  // -0 equals 0
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        Add(bits);
    }
    // Mixes in the word count and runs the closing rounds. This changes the state, so a second
    // call on the same hasher would give another number.
    std::size_t Finish() {
        v3_ ^= words_;
        Round();
        v0_ ^= words_;
        v2_ ^= 0xff;
        Round();
        Round();
        Round();
        return static_cast<std::size_t>(v0_ ^ v1_ ^ v2_ ^ v3_);
    }

private:
    // b must lie between 1 and 63, because a shift by 64 is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
    void Round() {
        v0_ += v1_; v1_ = Rotl(v1_, 13); v1_ ^= v0_; v0_ = Rotl(v0_, 32);
        v2_ += v3_; v3_ = Rotl(v3_, 16); v3_ ^= v2_;
        v0_ += v3_; v3_ = Rotl(v3_, 21); v3_ ^= v0_;
        v2_ += v1_; v1_ = Rotl(v1_, 17); v1_ ^= v2_; v2_ = Rotl(v2_, 32);
    }
    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t words_ = 0;
};

// Declared ahead because HashItems and HashInto call each other.
void HashInto(KeyedHasher& h, const Value& v, int depth);

template <class Range>
void HashItems(KeyedHasher& h, const Range& items, int depth) {
    // The count marks where a nested container ends. Without it [[1], 2] and [[1, 2]] would feed
    // the same words to the hasher.
    h.Add(items.size());
    for (const Value& item : items) HashInto(h, item, depth + 1);
}

// Content hash, consistent with operator==; containers deep (to a bounded depth, which also stops
// at a container that holds itself).
void HashInto(KeyedHasher& h, const Value& v, int depth) {
    // The alternative goes in first, so an int32 5 and an int64 5 hash apart, just as operator==
    // keeps them apart.
    h.Add(v.data().index());
    // Values that differ only below this depth share a hash. That costs extra comparisons but no
    // wrong matches, since lookups still compare with operator==.
    if (depth > 64) return;
    std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, std::u16string>) {
                h.AddUnits(a);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                h.AddFloat(a);
            } else if constexpr (std::is_integral_v<T>) {
                h.Add(static_cast<std::uint64_t>(a));
            } else if constexpr (std::is_same_v<T, DateTime>) {
                h.Add(static_cast<std::uint64_t>(a.ticks));
                h.Add(static_cast<std::uint64_t>(a.kind));
            } else if constexpr (std::is_same_v<T, engine::Vector2>) {
                h.AddFloat(a.x); h.AddFloat(a.y);
            } else if constexpr (std::is_same_v<T, engine::Vector3>) {
                h.AddFloat(a.x); h.AddFloat(a.y); h.AddFloat(a.z);
            } else if constexpr (std::is_same_v<T, engine::Vector4> || std::is_same_v<T, engine::Quaternion>) {
                h.AddFloat(a.x); h.AddFloat(a.y); h.AddFloat(a.z); h.AddFloat(a.w);
            } else if constexpr (std::is_same_v<T, engine::Color>) {
                h.AddFloat(a.r); h.AddFloat(a.g); h.AddFloat(a.b); h.AddFloat(a.a);
            } else if constexpr (std::is_same_v<T, engine::Color32>) {
                h.Add(std::uint64_t(a.r) | std::uint64_t(a.g) << 8 | std::uint64_t(a.b) << 16 | std::uint64_t(a.a) << 24);
            } else if constexpr (std::is_same_v<T, engine::Rect>) {
                h.AddFloat(a.x); h.AddFloat(a.y); h.AddFloat(a.width); h.AddFloat(a.height);
            } else if constexpr (std::is_same_v<T, engine::Bounds>) {
                h.AddFloat(a.center.x); h.AddFloat(a.center.y); h.AddFloat(a.center.z);
                h.AddFloat(a.extents.x); h.AddFloat(a.extents.y); h.AddFloat(a.extents.z);
            } else if constexpr (std::is_same_v<T, TablePtr>) {
                // Order-independent, as table equality is.
                std::uint64_t sum = 0;
                // Each entry gets its own hasher and the results are added, so the order of
                // entries has no effect. Key and value go through the same hasher, so {a: 1, b: 2}
                // and {a: 2, b: 1} still differ.
                for (const auto& [k, val] : *a) {
                    KeyedHasher entry;
                    HashInto(entry, k, depth + 1);
                    HashInto(entry, val, depth + 1);
                    sum += entry.Finish();
                }
                h.Add(a->size());
                h.Add(sum);
            } else if constexpr (std::is_same_v<T, ListPtr>) {
                HashItems(h, *a, depth);
            } else if constexpr (std::is_same_v<T, ArrayPtr>) {
                // Only the rank is mixed in, not the dimensions or the element type. A 2x3 and a
                // 3x2 array with the same items share a hash and are told apart by Array's
                // equality.
                h.Add(a->lengths.size());
                HashItems(h, a->items, depth);
            } else if constexpr (std::is_same_v<T, StackPtr> || std::is_same_v<T, QueuePtr>) {
                HashItems(h, a->items, depth);
            } else if constexpr (std::is_same_v<T, ObjectPtr>) {
                const ClassInfo* info = ClassRegistry::Of(*a);
                // The address stands for the object because SameObject compares unregistered
                // objects by identity.
                if (!info) return h.Add(reinterpret_cast<std::uintptr_t>(a.get()));
                h.Add(reinterpret_cast<std::uintptr_t>(info));
                for (const FieldInfo& f : info->fields) HashInto(h, f.get(*a), depth + 1);
            }
        },
        v.data());
}

} // namespace

// Kinds are not converted: an int32 1 and an int64 1 are unequal. Any rule loosened here must be
// loosened in HashInto too, or equal keys could miss each other in an indexed table.
bool Value::operator==(const Value& other) const {
    if (data_.index() != other.data_.index()) return false;
    return std::visit(
        [&](const auto& a) -> bool {
            using T = std::decay_t<decltype(a)>;
            // Cannot throw, because the indices were compared first.
            const T& b = std::get<T>(other.data_);
            if constexpr (std::is_same_v<T, std::monostate>) return true;
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return SameFloat(a, b);
            else if constexpr (std::is_same_v<T, ObjectPtr>) return SameObject(*a, *b);
            else if constexpr (std::is_same_v<T, TablePtr> || std::is_same_v<T, ListPtr> ||
                               std::is_same_v<T, ArrayPtr> || std::is_same_v<T, StackPtr> ||
                               std::is_same_v<T, QueuePtr>)
                return a == b || *a == *b;
            else return a == b;
        },
        data_);
}

// Recomputed on each call by walking the whole content. Tables store the result for their keys, so
// a container used as a key must not be changed while it is in an indexed table.
std::size_t Value::hash() const {
    KeyedHasher h;
    HashInto(h, *this, 0);
    return h.Finish();
}

// ---- TypeDesc ----

TypeDesc TypeDesc::ArrayOf(TypeDesc element, int rank) {
    TypeDesc t;
    t.kind = Value::Kind::Array;
    t.rank = rank;
    // Shared and const, so copies of a description can point at one element type without affecting
    // each other.
    t.element = std::make_shared<const TypeDesc>(std::move(element));
    return t;
}

TypeDesc TypeDesc::Class(const ClassInfo& info) {
    TypeDesc t;
    t.kind = Value::Kind::Object;
    // Only the address is kept, so the ClassInfo must outlive this description.
    t.classInfo = &info;
    return t;
}

bool TypeDesc::accepts(const Value& v) const {
    if (isAny()) return true;
    const Value::Kind k = v.kind();
    // Null fits strings, containers and class objects; numbers, dates, vectors and the other plain
    // kinds refuse it.
    if (k == Value::Kind::Null) {
        switch (kind) {
            case Value::Kind::String: case Value::Kind::Table: case Value::Kind::List: case Value::Kind::Array:
            case Value::Kind::Stack: case Value::Kind::Queue: case Value::Kind::Object:
                return true;
            default:
                return false;
        }
    }
    if (k != kind) return false;
    if (kind == Value::Kind::Array) {
        // The element type must match exactly, even for an empty array. A description without an
        // element type accepts no array.
        const Array& a = v.array();
        return element && a.rank() == rank && a.elementType == *element;
    }
    // The class must be the very same ClassInfo; one class is not accepted in place of another.
    if (kind == Value::Kind::Object) return classInfo && ClassRegistry::Of(v.object()) == classInfo;
    return true;
}

// Array descriptions compare their element types recursively. One without an element type equals
// no array description, not even itself.
bool TypeDesc::operator==(const TypeDesc& o) const {
    if (kind != o.kind) return false;
    if (kind == Value::Kind::Array)
        return rank == o.rank && element && o.element && *element == *o.element;
    if (kind == Value::Kind::Object) return classInfo == o.classInfo;
    return true;
}

// ---- Table ----

long Table::findIndex(const Value& key) const { return findIndex(key, slots_.empty() ? 0 : key.hash()); }

// Without an index the hash is not read, which is why callers pass 0 then and save the work. The
// result is a position in entries_, or -1.
long Table::findIndex(const Value& key, std::size_t hash) const {
    if (slots_.empty()) {
        if (const auto* ks = key.tryGet<std::u16string>()) {  // the usual key kind, compared directly
            // Keys of a table often share a length, so the first unit rules most of them out before
            // the whole key is compared.
            const std::size_t n = ks->size();
            const char16_t* k = ks->data();
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                const auto* es = entries_[i].first.tryGet<std::u16string>();
                if (!es || es->size() != n) continue;
                // The empty key is tested first because it has no first unit to look at.
                if (n == 0 || ((*es)[0] == k[0] && std::memcmp(es->data(), k, n * sizeof(char16_t)) == 0))
                    return static_cast<long>(i);
            }
            return -1;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return static_cast<long>(i);
        return -1;
    }
    // The slot count is a power of two, so the mask acts as a modulo. Probing goes to the next
    // slot and wraps round: with 16 slots, a hash ending in 0xF tries 15, then 0. A free slot ends
    // the search, and there is always one because at most half are filled.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const std::int32_t e = slots_[s];
        if (e < 0) return -1;
        const auto i = static_cast<std::size_t>(e);
        // The stored hash is compared first, so the possibly deep key comparison runs almost only
        // on real matches.
        if (hashes_[i] == hash && entries_[i].first == key) return e;
    }
}

// Does not look for an equal key, so the caller must know that the entry is not indexed yet. It
// needs a free slot, or the probing would not end.
void Table::indexInsert(std::size_t entry, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    while (slots_[s] >= 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::int32_t>(entry);
}

void Table::rebuildIndex() {
    // An empty slots_ is the sign for linear search, so a table that shrinks below the limit drops
    // both index arrays.
    if (entries_.size() < LinearLimit) {
        slots_.clear();
        hashes_.clear();
        return;
    }
    // Equal sizes mean the stored hashes still match the entries by position, which insertOrAssign
    // and erase take care of. Keys are thus hashed here only when a table first reaches the limit.
    if (hashes_.size() != entries_.size()) {
        hashes_.resize(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) hashes_[i] = entries_[i].first.hash();
    }
    // Doubles until at least half the slots stay free: 100 entries need 200 slots and so get 256.
    std::size_t cap = 16;
    while (cap < entries_.size() * 2) cap *= 2;
    slots_.assign(cap, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexInsert(i, hashes_[i]);
}

// The pointer leads into entries_, so a later insertion or erasure can leave it dangling.
const Value* Table::find(const Value& key) const {
    const long i = findIndex(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

Value* Table::find(const Value& key) {
    const long i = findIndex(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
}

// An absent key and a key stored with null give the same result; use find to tell them apart.
Value Table::get(const Value& key) const {
    const Value* v = find(key);
    return v ? *v : Value();
}

void Table::insertOrAssign(Value&& key, Value&& value) {
    // Hashed once here and used for the lookup, the stored hash and the new slot.
    const std::size_t h = slots_.empty() ? 0 : key.hash();
    const long i = findIndex(key, h);
    if (i >= 0) {
        // Only the value is replaced; the entry keeps its place and its original key.
        entries_[static_cast<std::size_t>(i)].second = std::move(value);
        return;
    }
    if (slots_.empty()) {
        entries_.emplace_back(std::move(key), std::move(value));
        // The entry that reaches the limit causes the index to be built over all entries so far.
        if (entries_.size() >= LinearLimit) rebuildIndex();
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    // Must come before the rebuild, which would otherwise see differing sizes and hash every key
    // again.
    hashes_.push_back(h);
    // With 256 slots, entry 129 makes 258 and leads to a rebuild with 512.
    if (entries_.size() * 2 > slots_.size()) rebuildIndex();
    else indexInsert(entries_.size() - 1, h);
}

// Even a plain read adds a null entry when the key is absent. The reference lasts only until the
// next insertion or erasure.
Value& Table::operator[](const Value& key) {
    if (Value* v = find(key)) return *v;
    set(key, Value());
    // Looked up again because the insertion may have moved the entries.
    return *find(key);
}

bool Table::erase(const Value& key) {
    const long i = findIndex(key);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    // Removes the hash at the same position, so the rebuild can reuse the others.
    if (!hashes_.empty()) hashes_.erase(hashes_.begin() + i);
    // The slots hold positions, and every entry behind the erased one has moved down by one.
    // Erasing therefore costs time in proportion to the table's size.
    rebuildIndex();
    return true;
}

void Table::clear() {
    entries_.clear();
    slots_.clear();
    hashes_.clear();
}

// Order does not matter. Equal sizes and a match for each entry are enough, because a table holds
// no key twice.
bool Table::operator==(const Table& other) const {
    if (size() != other.size()) return false;
    for (const Entry& e : entries_) {
        const Value* v = other.find(e.first);
        if (!v || !(*v == e.second)) return false;
    }
    return true;
}

// ---- Stack, Queue ----

Value Stack::Pop() {
    // The top of the stack is the back of items, so iteration and printing run from the bottom up.
    if (items.empty()) throw std::out_of_range("stack is empty");
    Value v = std::move(items.back());
    items.pop_back();
    return v;
}

const Value& Stack::Peek() const {
    if (items.empty()) throw std::out_of_range("stack is empty");
    return items.back();
}

Value Queue::Dequeue() {
    // The oldest item is at the front of items, so iteration follows the order in which Dequeue
    // returns them.
    if (items.empty()) throw std::out_of_range("queue is empty");
    Value v = std::move(items.front());
    items.pop_front();
    return v;
}

const Value& Queue::Peek() const {
    if (items.empty()) throw std::out_of_range("queue is empty");
    return items.front();
}

// ---- Array ----

Array::Array(TypeDesc type, std::vector<Value> values)
    : elementType(std::move(type)), lengths{static_cast<std::int32_t>(values.size())}, items(std::move(values)) {}

Array::Array(TypeDesc type, std::vector<std::int32_t> dims, std::vector<Value> values)
    : elementType(std::move(type)), lengths(std::move(dims)), items(std::move(values)) {
    std::size_t product = 1;
    for (std::int32_t d : lengths) {
        if (d < 0) throw std::invalid_argument("negative array dimension");
        product *= static_cast<std::size_t>(d);
    }
    // The empty case needs its own test: with no dimensions the product stays 1 and a single item
    // would pass. A dimension of 0 is valid and goes with no items.
    if (lengths.empty() || product != items.size())
        throw std::invalid_argument("array dimensions do not match the number of items");
}

ArrayPtr Array::Make(TypeDesc type, std::vector<Value> values) {
    return std::make_shared<Array>(std::move(type), std::move(values));
}

// Row-major order, the last index running fastest. With lengths {2, 3}, position {1, 2} gives 0 *
// 2 + 1 = 1, then 1 * 3 + 2 = 5.
std::size_t Array::indexOf(std::initializer_list<std::int32_t> position) const {
    // Also keeps lengths[d] within bounds in the loop.
    if (position.size() != lengths.size()) throw std::out_of_range("wrong number of array indices");
    std::size_t flat = 0;
    std::size_t d = 0;
    for (std::int32_t p : position) {
        if (p < 0 || p >= lengths[d]) throw std::out_of_range("array index out of range");
        flat = flat * static_cast<std::size_t>(lengths[d]) + static_cast<std::size_t>(p);
        ++d;
    }
    return flat;
}

bool Array::operator==(const Array& o) const {
    // The element type counts too, so empty arrays of different element types are unequal.
    return elementType == o.elementType && lengths == o.lengths && items == o.items;
}

// ---- Printing ----

namespace {

void Print(const Value& v, std::ostream& os, int depth) {
    // Cuts off deep nesting and also ends the output for a container that holds itself. The
    // outermost value is depth 0, so nine levels are printed.
    if (depth > 8) {
        os << "...";
        return;
    }
    auto items = [&](const auto& range, const char* open, const char* close) {
        os << open;
        bool first = true;
        for (const Value& item : range) {
            if (!first) os << ", ";
            first = false;
            Print(item, os, depth + 1);
        }
        os << close;
    };
    switch (v.kind()) {
        case Value::Kind::Null: os << "null"; return;
        case Value::Kind::Bool: os << (v.get<bool>() ? "true" : "false"); return;
        case Value::Kind::String: os << '"' << v.utf8() << '"'; return;
        case Value::Kind::Table: {
            os << '{';
            bool first = true;
            for (const auto& [k, val] : v.table()) {
                if (!first) os << ", ";
                first = false;
                Print(k, os, depth + 1);
                os << ": ";
                Print(val, os, depth + 1);
            }
            os << '}';
            return;
        }
        case Value::Kind::List: items(v.list(), "[", "]"); return;
        case Value::Kind::Array: items(v.array().items, "array[", "]"); return;
        case Value::Kind::Stack: items(v.stack().items, "stack[", "]"); return;
        case Value::Kind::Queue: items(v.queue().items, "queue[", "]"); return;
        default: break;
    }
    // The remaining kinds print as name and content, such as int32(5) or vector2(1, 2).
    os << Value::KindName(v.kind()) << '(';
    std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            // Printed as a number; a byte would otherwise come out as a raw character. The
            // character 'A' shows as character(65).
            if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, char16_t>) os << static_cast<unsigned>(a);
            else if constexpr (std::is_arithmetic_v<T>) os << a;
            else if constexpr (std::is_same_v<T, DateTime>) os << a.ticks << " ticks, kind " << static_cast<int>(a.kind);
            else if constexpr (std::is_same_v<T, engine::Vector2>) os << a.x << ", " << a.y;
            else if constexpr (std::is_same_v<T, engine::Vector3>) os << a.x << ", " << a.y << ", " << a.z;
            else if constexpr (std::is_same_v<T, engine::Vector4> || std::is_same_v<T, engine::Quaternion>)
                os << a.x << ", " << a.y << ", " << a.z << ", " << a.w;
            else if constexpr (std::is_same_v<T, engine::Color>) os << a.r << ", " << a.g << ", " << a.b << ", " << a.a;
            else if constexpr (std::is_same_v<T, engine::Color32>)
                os << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a);
            else if constexpr (std::is_same_v<T, engine::Rect>) os << a.x << ", " << a.y << ", " << a.width << ", " << a.height;
            else if constexpr (std::is_same_v<T, engine::Bounds>)
                os << a.center.x << ", " << a.center.y << ", " << a.center.z << " / " << a.extents.x << ", " << a.extents.y
                   << ", " << a.extents.z;
            else if constexpr (std::is_same_v<T, ObjectPtr>) {
                // Only the class name is shown, so printing never follows an object's fields.
                const ClassInfo* info = ClassRegistry::Of(*a);
                os << (info ? Utf16ToUtf8(info->fullName) : std::string("unregistered"));
            }
        },
        v.data());
    os << ')';
}

} // namespace

// The stream pointer is dereferenced unchecked and must not be null.
void PrintTo(const Value& value, std::ostream* os) { Print(value, *os, 0); }
