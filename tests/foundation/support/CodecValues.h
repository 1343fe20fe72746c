#pragma once
// Short builders of byte strings and value trees for the codec tests and seed corpora.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "src/foundation/Value.h"

namespace codec_values {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

inline Value ListOf(std::initializer_list<Value> items) { return Value(std::make_shared<List>(items)); }

inline Value TableOf(std::initializer_list<std::pair<Value, Value>> entries) {
    auto table = std::make_shared<Table>();
    for (const auto& [k, v] : entries) table->set(k, v);
    return Value(table);
}

// A one-dimensional array of the given element kind.
template <class T>
Value ArrayOf(Value::Kind kind, std::vector<T> items) {
    return Value(Array::Make(TypeDesc::Of(kind), std::vector<Value>(items.begin(), items.end())));
}

// A byte array of n bytes counting up from 0.
inline Value ByteArray(std::size_t n) {
    std::vector<Value> values;
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) values.emplace_back(static_cast<std::uint8_t>(i));
    return Value(Array::Make(TypeDesc::Of(Value::Kind::Byte), std::move(values)));
}

} // namespace codec_values
