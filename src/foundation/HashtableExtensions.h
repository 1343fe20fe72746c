#pragma once
// Typed reads from decoded message tables (string keys in practice) and small builders. A missing key
// (or a null value) never fails: it gives the default. Values of an unexpected kind are cast errors
// (ValueCastError) where noted.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "src/foundation/Value.h"

class HashtableExtensions {
public:
    // float32 and float64 truncated toward zero (NaN and values beyond int32 give int32's minimum, as the
    // platform's conversion did); any other kind must be an int32 (cast error otherwise).
    static std::int32_t GetInt(const Table& table, const Value& key, std::int32_t defaultValue);
    // float32 and float64 truncated, int32 widened, otherwise an int64 (cast error otherwise).
    static std::int64_t GetLong(const Table& table, const Value& key, std::int64_t defaultValue);
    // int32 converted, float32 as is, float64 narrowed; any other kind gives the default.
    static float GetFloat(const Table& table, const Value& key, float defaultValue);
    // The stored 32-bit colour (or the default when absent or of another kind) with its alpha replaced
    // by the low 8 bits of opacity x 255, truncated.
    static engine::Color32 GetColor32(const Table& table, const Value& key, engine::Color32 defaultValue, float opacity);

    // Empty when absent or null; the value when it is a T; a value of another kind is a cast error.
    template <class T>
    static std::optional<T> Get(const Table& table, const Value& key) {
        const Value* v = table.find(key);
        if (!v || v->isNull()) return std::nullopt;
        if (!ValueTraits<T>::is(*v))
            throw ValueCastError(std::string("table value of kind ") + Value::KindName(v->kind()) +
                                 " is not of the requested kind");
        return ValueTraits<T>::get(*v);
    }
    // The value when present and a T, otherwise the default.
    template <class T>
    static T Get(const Table& table, const Value& key, T defaultValue) {
        const Value* v = table.find(key);
        if (!v || !ValueTraits<T>::is(*v)) return defaultValue;
        return ValueTraits<T>::get(*v);
    }

    // Adds the pair (an existing key is std::invalid_argument) and returns the table, for chaining.
    static Table& AddValue(Table& table, Value key, Value value);
    // Adds (items[0], items[1]), (items[2], items[3]), ...; an odd last item is ignored.
    static Table& AddValues(Table& table, const std::vector<Value>& items);
    // Every entry keyed by its key's text; two keys with the same text are std::invalid_argument.
    static std::unordered_map<std::string, Value> ToDictionary(const Table& table);
};
