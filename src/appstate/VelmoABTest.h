#pragma once
// Asks the analytics server's "device_groups" path which A/B-test groups exist and which this
// device belongs to, and stores the answer in UserPreferences. Nothing starts the request on
// its own: a scene or the start-up calls StartSendData.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/JsonRecord.h"
#include "src/foundation/Singleton.h"

class VelmoABTest : public Singleton<VelmoABTest> {
public:
    static constexpr double kRequestTimeout = 360;

    struct ABTestResult {
        std::optional<std::vector<std::string>> device_groups;
        std::optional<std::vector<std::string>> available_groups;
    };
    struct ResponseABTest {
        long id = 0;
        std::string jsonrpc;
        std::optional<ABTestResult> result;
    };

    void Awake() override;
    void StartSendData();
    // Either callback may be empty.
    engine::Routine SendDataRequest(std::function<void(const std::string&)> onSuccess,
                                    std::function<void(const std::string&)> onError);
    static std::string Url();
    bool isInitialized() const { return _isInitialize; }

private:
    bool _isInitialize = false;
};

template <>
struct engine::JsonRecord<VelmoABTest::ABTestResult> {
    static constexpr auto fields = std::make_tuple(engine::JsonField("device_groups", &VelmoABTest::ABTestResult::device_groups),
                                                   engine::JsonField("available_groups", &VelmoABTest::ABTestResult::available_groups));
};

template <>
struct engine::JsonRecord<VelmoABTest::ResponseABTest> {
    static constexpr auto fields = std::make_tuple(engine::JsonField("id", &VelmoABTest::ResponseABTest::id),
                                                   engine::JsonField("jsonrpc", &VelmoABTest::ResponseABTest::jsonrpc),
                                                   engine::JsonField("result", &VelmoABTest::ResponseABTest::result));
};
