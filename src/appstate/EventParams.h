#pragma once
// Parameters of a usage event: string keys to values, in the caller's order.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/AnalyticsSdk.h"
#include "src/foundation/Value.h"

using EventParams = std::vector<std::pair<std::string, Value>>;

namespace event_params {
// A new table with the entries (a later duplicate key replaces the earlier value).
TablePtr ToTable(const EventParams& params);
// The form the analytics SDKs take; a value without a JSON form is passed as its text kind
// name and logged, so one odd value never loses the event.
engine::SdkParams ToSdk(const EventParams& params);
engine::SdkParams ToSdk(const Value& value);
} // namespace event_params
