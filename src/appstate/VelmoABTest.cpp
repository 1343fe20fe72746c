/*
 * Runs one JSON-RPC exchange as a coroutine: it checks connectivity, posts the application and
 * device identifiers, waits for the reply and parses it into ResponseABTest. The group lists that
 * come back filled go into UserPreferences, the available ones first because the device's own
 * groups are then compared with the stored list. Callbacks are optional, so a caller can also rely
 * on isInitialized(), which turns true after a reply has been handled.
 */
#include "src/appstate/VelmoABTest.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/appstate/ValueJson.h"
#include "src/appstate/VelmoAnalytics.h"
#include "src/foundation/Misc.h"

void VelmoABTest::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void VelmoABTest::StartSendData() { StartCoroutine(SendDataRequest(nullptr, nullptr)); }

std::string VelmoABTest::Url() { return AppSettings::analyticsUrl(); }

engine::Routine VelmoABTest::SendDataRequest(std::function<void(const std::string&)> onSuccess,
                                             std::function<void(const std::string&)> onError) {
    // Captures by reference, which holds across the co_yield because the by-value parameters live
    // in the coroutine's own frame.
    auto fail = [&](const std::string& text) {
        if (onError) onError(text);
    };
    if (!Misc::InternetAvailable()) {
        fail("connection_error");
        co_return;
    }
    auto params = std::make_shared<Table>(2);
    params->set(Value("application"), Value(engine::Application::identifier()));
    params->set(Value("deviceid"), Value(VelmoAnalytics::GetDeviceID()));
    auto body = std::make_shared<Table>(3);
    body->set(Value("params"), Value(params));
    body->set(Value("jsonrpc"), Value("2.0"));
    body->set(Value("id"), Value(UserPreferences::UnixTimeNow()));
    const std::string json = ValueJson::Write(Value(body));
    if (json.empty()) {
        fail("json_error");
        co_return;
    }

    engine::HttpRequest request =
        engine::HttpRequest::Post(Url() + "device_groups", json, {{"Content-Type", "application/json; charset=utf8"}});
    request.timeoutSeconds = kRequestTimeout;
    auto op = engine::HttpClient::Send(std::move(request));
    co_yield op;

    if (op->result() != engine::HttpResult::Success) {
        fail("connection_error");
        co_return;
    }
    const std::string reply = op->text();
    // Checked on the raw text before parsing, since a successful transport status can still carry
    // a JSON-RPC error. An empty reply reaches onError as an empty string.
    if (reply.empty() || reply.find("error") != std::string::npos) {
        fail(reply);
        co_return;
    }
    auto response = engine::ReadJsonRecord<ResponseABTest>(reply, "A/B-test reply");
    if (!response) co_return; // malformed: logged, nothing stored, no callback

    UserPreferences* user = UserPreferences::Instance();
    if (response->result && response->result->available_groups && !response->result->available_groups->empty())
        user->SetActive_ABTest(*response->result->available_groups);
    if (response->result && response->result->device_groups && !response->result->device_groups->empty()) {
        // Read after the available groups were stored. With a, b available and b, c on the device,
        // previous becomes just b; with no overlap it is empty, yet the flag below is still set.
        const auto active = user->Active_ABTest();
        std::vector<std::string> previous;
        for (const auto& group : *response->result->device_groups)
            if (std::find(active.begin(), active.end(), group) != active.end()) previous.push_back(group);
        user->SetisHavePreviousAbTests(true);
        user->SetActive_PreviousABTest(previous);
    }
    if (onSuccess) onSuccess(reply);
    // Set after the callback, so during the first success onSuccess still sees isInitialized() as
    // false.
    _isInitialize = true;
}
