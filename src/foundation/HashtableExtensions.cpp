/*
 * Reads numbers and colours out of loosely typed tables, and builds or flattens such tables. The
 * getters share one lookup that treats null like a missing key, then test the stored kind;
 * floating-point values pass a range check before becoming integers. The builders reject a
 * repeated key instead of overwriting the earlier entry.
 */
#include "src/foundation/HashtableExtensions.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "src/foundation/ValueText.h"

namespace {

const Value* Present(const Table& table, const Value& key) {
    const Value* v = table.find(key);
    return v && !v->isNull() ? v : nullptr;
}

// The test is negated so that NaN, which fails each comparison, takes the minimum as well. For
// int32 the widened limits let 2147483647.9 through to truncate to 2147483647; for int64 the added
// 1.0 is lost to rounding, and 2^63 itself is still refused.
template <class Int>
Int Truncated(double d) {
    // Out-of-range and NaN conversions are undefined in C++; the platform gave the type's minimum.
    if (!(d > static_cast<double>(std::numeric_limits<Int>::min()) - 1.0 &&
          d < static_cast<double>(std::numeric_limits<Int>::max()) + 1.0))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(d);
}

} // namespace

std::int32_t HashtableExtensions::GetInt(const Table& table, const Value& key, std::int32_t defaultValue) {
    const Value* v = Present(table, key);
    if (!v) return defaultValue;
    if (auto* f = v->tryGet<float>()) return Truncated<std::int32_t>(*f);
    if (auto* d = v->tryGet<double>()) return Truncated<std::int32_t>(*d);
    return v->get<std::int32_t>();
}

std::int64_t HashtableExtensions::GetLong(const Table& table, const Value& key, std::int64_t defaultValue) {
    const Value* v = Present(table, key);
    if (!v) return defaultValue;
    if (auto* f = v->tryGet<float>()) return Truncated<std::int64_t>(*f);
    if (auto* d = v->tryGet<double>()) return Truncated<std::int64_t>(*d);
    if (auto* i = v->tryGet<std::int32_t>()) return *i;
    return v->get<std::int64_t>();
}

float HashtableExtensions::GetFloat(const Table& table, const Value& key, float defaultValue) {
    const Value* v = Present(table, key);
    if (!v) return defaultValue;
    if (auto* i = v->tryGet<std::int32_t>()) return static_cast<float>(*i);
    if (auto* f = v->tryGet<float>()) return *f;
    if (auto* d = v->tryGet<double>()) return static_cast<float>(*d);
    return defaultValue;
}

engine::Color32 HashtableExtensions::GetColor32(const Table& table, const Value& key, engine::Color32 defaultValue,
                                                float opacity) {
    const Value* v = Present(table, key);
    engine::Color32 color = v && v->is<engine::Color32>() ? v->get<engine::Color32>() : defaultValue;
    // The mask wraps instead of clamping: opacity 0.5 gives 127, and 2.0 gives 510, which becomes
    // 254.
    color.a = static_cast<std::uint8_t>(Truncated<std::int32_t>(static_cast<double>(opacity * 255.0f)) & 0xFF);
    return color;
}

Table& HashtableExtensions::AddValue(Table& table, Value key, Value value) {
    if (table.contains(key)) throw std::invalid_argument("key \"" + ValueText(key) + "\" is already in the table");
    table.set(std::move(key), std::move(value));
    return table;
}

Table& HashtableExtensions::AddValues(Table& table, const std::vector<Value>& items) {
    // Testing i + 1 keeps an empty list from underflowing. A repeated key throws midway, and the
    // pairs added before it stay in the table.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) AddValue(table, items[i], items[i + 1]);
    return table;
}

std::unordered_map<std::string, Value> HashtableExtensions::ToDictionary(const Table& table) {
    std::unordered_map<std::string, Value> dictionary;
    dictionary.reserve(table.size());
    for (const auto& [key, value] : table) {
        std::string text = ValueText(key);
        // The text is copied in, so it is still there for the message when emplace refuses it.
        if (!dictionary.emplace(text, value).second)
            throw std::invalid_argument("two keys have the text \"" + text + "\"");
    }
    return dictionary;
}
