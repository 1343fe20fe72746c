/*
 * Converts a usage event's parameter list into a Table, or into the JSON object the analytics SDKs
 * take.
 */
#include "src/appstate/EventParams.h"

#include "engine/core/Debug.h"
#include "src/appstate/ValueJson.h"

namespace event_params {

TablePtr ToTable(const EventParams& params) {
    auto table = std::make_shared<Table>(params.size());
    for (const auto& [key, value] : params) table->set(Value(key), value);
    return table;
}

engine::SdkParams ToSdk(const Value& value) {
    try {
        return ValueJson::ToJson(value);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("analytics parameter without a JSON form: ") + e.what());
        return engine::SdkParams(Value::KindName(value.kind()));
    }
}

engine::SdkParams ToSdk(const EventParams& params) {
    engine::SdkParams object = engine::SdkParams::object();
    // A JSON object holds each key once, so for a name given twice the later value wins, as it
    // does in ToTable.
    for (const auto& [key, value] : params) object[key] = ToSdk(value);
    return object;
}

} // namespace event_params
