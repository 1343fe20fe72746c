#pragma once
// The one dynamic value model of preference stores, binary codecs and decoded server messages.
//
// Scalars are held by value. Containers (table, list, array, stack, queue) and class objects are
// held through shared pointers: copying a Value shares the container, as callers expect when they
// take a store's table, change it and hand it back.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "src/foundation/DateTime.h"

class Value;
class Table;
class List;
class Array;
class Stack;
class Queue;
class ClassObject;
struct ClassInfo;

using TablePtr = std::shared_ptr<Table>;
using ListPtr = std::shared_ptr<List>;
using ArrayPtr = std::shared_ptr<Array>;
using StackPtr = std::shared_ptr<Stack>;
using QueuePtr = std::shared_ptr<Queue>;
using ObjectPtr = std::shared_ptr<ClassObject>;

// A value read as a kind it does not hold.
class ValueCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 <-> UTF-16 code units. Utf8ToUtf16 throws std::invalid_argument on malformed UTF-8;
// Utf16ToUtf8 writes unpaired surrogates as U+FFFD (for display and text formats).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

class Value {
public:
    // Order matches the alternatives of Data.
    enum class Kind : std::uint8_t {
        Null, Bool, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64, Char, Float32, Float64,
        DateTime, Vector2, Vector3, Vector4, Color, Color32, Rect, Quaternion, Bounds,
        String, Table, List, Array, Stack, Queue, Object
    };

    using Data = std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                              std::uint32_t, std::int64_t, std::uint64_t, char16_t, float, double, ::DateTime,
                              engine::Vector2, engine::Vector3, engine::Vector4, engine::Color, engine::Color32,
                              engine::Rect, engine::Quaternion, engine::Bounds, std::u16string, TablePtr, ListPtr,
                              ArrayPtr, StackPtr, QueuePtr, ObjectPtr>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(std::uint8_t v) : data_(v) {}
    Value(std::int16_t v) : data_(v) {}
    Value(std::uint16_t v) : data_(v) {}
    Value(std::int32_t v) : data_(v) {}
    Value(std::uint32_t v) : data_(v) {}
    Value(long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long v) : data_(static_cast<std::uint64_t>(v)) {}
    Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(unsigned long long v) : data_(static_cast<std::uint64_t>(v)) {}
    Value(char16_t v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const ::DateTime& v) : data_(v) {}
    Value(engine::Vector2 v) : data_(v) {}
    Value(engine::Vector3 v) : data_(v) {}
    Value(engine::Vector4 v) : data_(v) {}
    Value(engine::Color v) : data_(v) {}
    Value(engine::Color32 v) : data_(v) {}
    Value(engine::Rect v) : data_(v) {}
    Value(engine::Quaternion v) : data_(v) {}
    Value(const engine::Bounds& v) : data_(v) {}
    Value(std::u16string v) : data_(std::move(v)) {}
    Value(const char16_t* v) : data_(std::u16string(v)) {}
    Value(std::u16string_view v) : data_(std::u16string(v)) {}
    // UTF-8 text; throws std::invalid_argument when malformed.
    Value(const char* utf8) : data_(Utf8ToUtf16(utf8)) {}
    Value(const std::string& utf8) : data_(Utf8ToUtf16(utf8)) {}
    Value(std::string_view utf8) : data_(Utf8ToUtf16(utf8)) {}
    // Empty pointers are null values.
    Value(TablePtr v);
    Value(ListPtr v);
    Value(ArrayPtr v);
    Value(StackPtr v);
    Value(QueuePtr v);
    Value(ObjectPtr v);
    template <class T, std::enable_if_t<std::is_base_of_v<ClassObject, T> && !std::is_same_v<ClassObject, T>, int> = 0>
    Value(std::shared_ptr<T> v) : Value(ObjectPtr(std::move(v))) {}
    Value(char) = delete;  // ambiguous between byte, character and text
    // Builds the held alternative in place, e.g. a string straight from decoded bytes without moving it.
    template <class T, class... Args>
    explicit Value(std::in_place_type_t<T> type, Args&&... args) : data_(type, std::forward<Args>(args)...) {}

    // New empty containers.
    static Value NewTable(std::size_t capacity = 0);
    static Value NewList(std::size_t capacity = 0);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    static const char* KindName(Kind kind);

    // Exact kind test and access by C++ type: bool, std::uint8_t, ..., char16_t, float, double, DateTime,
    // engine math types, std::u16string, TablePtr, ListPtr, ArrayPtr, StackPtr, QueuePtr, ObjectPtr.
    template <class T>
    bool is() const { return std::holds_alternative<T>(data_); }
    // Throws ValueCastError when the value holds another kind.
    template <class T>
    const T& get() const {
        if (auto* p = std::get_if<T>(&data_)) return *p;
        throwCast(kindOf<T>());
    }
    template <class T>
    T& get() {
        if (auto* p = std::get_if<T>(&data_)) return *p;
        throwCast(kindOf<T>());
    }
    template <class T>
    const T* tryGet() const { return std::get_if<T>(&data_); }
    template <class T>
    T* tryGet() { return std::get_if<T>(&data_); }

    // Shortcuts; each throws ValueCastError on another kind.
    const std::u16string& string() const { return get<std::u16string>(); }
    std::string utf8() const { return Utf16ToUtf8(string()); }
    Table& table() const;
    List& list() const;
    Array& array() const;
    Stack& stack() const;
    Queue& queue() const;
    ClassObject& object() const;

    const Data& data() const { return data_; }

    // Same kind and same content; containers compare element by element, class objects field by field
    // (identical objects without descent). Floats compare by value, NaN equal to NaN, as table keys need.
    bool operator==(const Value& other) const;
    std::size_t hash() const;

    template <class T>
    static constexpr Kind kindOf() {
        return static_cast<Kind>(indexOf<T>(std::make_index_sequence<std::variant_size_v<Data>>{}));
    }

private:
    template <class T, std::size_t... I>
    static constexpr std::size_t indexOf(std::index_sequence<I...>) {
        std::size_t result = 0;
        ((std::is_same_v<T, std::variant_alternative_t<I, Data>> ? (result = I, true) : false) || ...);
        return result;
    }
    [[noreturn]] void throwCast(Kind wanted) const;

    Data data_;
};

// Readable form for test failure messages (GoogleTest finds it by argument lookup).
void PrintTo(const Value& value, std::ostream* os);

struct ValueHash {
    std::size_t operator()(const Value& v) const { return v.hash(); }
};

// Element type of a typed array: a value kind, any value (Kind::Null), a nested array type of a given
// rank, or a registered class.
struct TypeDesc {
    Value::Kind kind = Value::Kind::Null;           // Null = any value
    int rank = 0;                                   // kind Array: rank of the nested array type (1..4)
    std::shared_ptr<const TypeDesc> element;        // kind Array: its element type
    const ClassInfo* classInfo = nullptr;           // kind Object: the registered class

    static TypeDesc Any() { return {}; }
    static TypeDesc Of(Value::Kind kind) { TypeDesc t; t.kind = kind; return t; }
    static TypeDesc ArrayOf(TypeDesc element, int rank = 1);
    static TypeDesc Class(const ClassInfo& info);

    bool isAny() const { return kind == Value::Kind::Null; }
    // True when the value may be stored in an array of this type (null allowed for reference kinds).
    bool accepts(const Value& v) const;
    bool operator==(const TypeDesc& other) const;
};

// Hash table of values with insertion order as its enumeration order; a later equal key replaces
// the earlier value in place.
class Table {
public:
    using Entry = std::pair<Value, Value>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    Table() = default;
    explicit Table(std::size_t capacity) { entries_.reserve(capacity); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

    bool contains(const Value& key) const { return findIndex(key) >= 0; }
    // Stored value or nullptr when absent.
    const Value* find(const Value& key) const;
    Value* find(const Value& key);
    // Stored value, null when absent.
    Value get(const Value& key) const;
    // Inserts or replaces.
    void set(Value key, Value value) { insertOrAssign(std::move(key), std::move(value)); }
    // The same for a key and value the caller gives up, sparing their moves into parameters.
    void insertOrAssign(Value&& key, Value&& value);
    // Inserts null when absent.
    Value& operator[](const Value& key);
    bool erase(const Value& key);
    void clear();

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const Table& other) const;  // same entries, order ignored

private:
    static constexpr std::size_t LinearLimit = 16;  // below this, keys are found by scanning
    long findIndex(const Value& key) const;
    long findIndex(const Value& key, std::size_t hash) const;  // hash used only when indexed
    void rebuildIndex();
    void indexInsert(std::size_t entry, std::size_t hash);

    std::vector<Entry> entries_;
    std::vector<std::int32_t> slots_;  // open addressing over entry indices, -1 empty; empty when small
    std::vector<std::size_t> hashes_;  // key hashes by entry, kept while indexed
};

// Ordered list of values.
class List : public std::vector<Value> {
public:
    using std::vector<Value>::vector;
};

// Last in, first out; items run from the bottom to the top.
class Stack {
public:
    std::vector<Value> items;
    void Push(Value v) { items.push_back(std::move(v)); }
    Value Pop();  // throws std::out_of_range when empty
    const Value& Peek() const;
    std::size_t size() const { return items.size(); }
    bool operator==(const Stack&) const = default;
};

// First in, first out; items run from the front to the back.
class Queue {
public:
    std::deque<Value> items;
    void Enqueue(Value v) { items.push_back(std::move(v)); }
    Value Dequeue();  // throws std::out_of_range when empty
    const Value& Peek() const;
    std::size_t size() const { return items.size(); }
    bool operator==(const Queue&) const = default;
};

// Typed array of rank 1 to 4; items in row order, last index varying fastest.
class Array {
public:
    TypeDesc elementType;
    std::vector<std::int32_t> lengths;  // one per dimension
    std::vector<Value> items;

    Array() : lengths{0} {}
    Array(TypeDesc type, std::vector<Value> values);                      // one dimension
    Array(TypeDesc type, std::vector<std::int32_t> dims, std::vector<Value> values);  // values.size() == product

    static ArrayPtr Make(TypeDesc type, std::vector<Value> values);
    int rank() const { return static_cast<int>(lengths.size()); }
    // Flat index of a multi-dimensional position.
    std::size_t indexOf(std::initializer_list<std::int32_t> position) const;
    bool operator==(const Array& other) const;
};

// ---- Conversions between C++ types and values (typed reads of stores, class fields) ----

template <class T, class = void>
struct ValueTraits {
    static bool is(const Value& v) { return v.is<T>(); }
    static T get(const Value& v) { return v.get<T>(); }
    static Value make(const T& t) { return Value(t); }
};

template <>
struct ValueTraits<Value> {
    static bool is(const Value&) { return true; }
    static Value get(const Value& v) { return v; }
    static Value make(const Value& v) { return v; }
};

template <>
struct ValueTraits<std::string> {  // UTF-8 view of string values
    static bool is(const Value& v) { return v.is<std::u16string>(); }
    static std::string get(const Value& v) { return v.utf8(); }
    static Value make(const std::string& s) { return Value(s); }
};

// One-dimensional arrays of a fixed element kind, and arrays of any value (std::vector<Value>).
template <class E>
struct ValueTraits<std::vector<E>> {
    static TypeDesc type() {
        if constexpr (std::is_same_v<E, Value>) return TypeDesc::Any();
        else if constexpr (std::is_same_v<E, std::string>) return TypeDesc::Of(Value::Kind::String);
        else return TypeDesc::Of(Value::kindOf<E>());
    }
    static bool is(const Value& v) {
        auto* a = v.tryGet<ArrayPtr>();
        return a && *a && (*a)->rank() == 1 && (*a)->elementType == type();
    }
    static std::vector<E> get(const Value& v) {
        if (!is(v)) throw ValueCastError(std::string("value of kind ") + Value::KindName(v.kind()) +
                                         " is not the requested array type");
        std::vector<E> out;
        out.reserve(v.array().items.size());
        for (const Value& item : v.array().items) {
            if constexpr (std::is_same_v<E, Value>) out.push_back(item);
            else if (item.isNull()) out.push_back(E{});
            else out.push_back(ValueTraits<E>::get(item));
        }
        return out;
    }
    static Value make(const std::vector<E>& items) {
        std::vector<Value> values;
        values.reserve(items.size());
        for (const E& e : items) values.push_back(ValueTraits<E>::make(e));
        return Value(Array::Make(type(), std::move(values)));
    }
};

// Class object fields that hold another registered class.
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<ClassObject, T>>> {
    static bool is(const Value& v) {
        auto* o = v.tryGet<ObjectPtr>();
        return o && std::dynamic_pointer_cast<T>(*o) != nullptr;
    }
    static std::shared_ptr<T> get(const Value& v) {
        if (v.isNull()) return nullptr;
        if (auto p = std::dynamic_pointer_cast<T>(v.get<ObjectPtr>())) return p;
        throw ValueCastError("class object is not of the requested class");
    }
    static Value make(const std::shared_ptr<T>& p) { return Value(ObjectPtr(p)); }
};
