#pragma once
// The device stand-ins in use, chosen at start-up: desktop behaviour in the app, recording
// fakes in tests. Main thread only.
//
//   engine::Device::InstallDesktop(dataFolder);          // app start-up
//   auto fakes = engine::Device::InstallFakes();         // tests

#include <filesystem>
#include <memory>

#include "engine/device/AnalyticsSdk.h"
#include "engine/device/AndroidPlatform.h"
#include "engine/device/CountryPlugin.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/SecretStore.h"

namespace engine {

struct DeviceServices {
    std::shared_ptr<AppMetricaSdk> appMetrica;
    std::shared_ptr<AmplitudeSdk> amplitude;
    std::shared_ptr<CountryPlugin> country;
    std::shared_ptr<AndroidPlatform> android;
    std::shared_ptr<SecretStore> secrets;
};

struct DeviceFakes {
    std::shared_ptr<RecordingAppMetrica> appMetrica;
    std::shared_ptr<RecordingAmplitude> amplitude;
    std::shared_ptr<ScriptedCountryPlugin> country;
    std::shared_ptr<ScriptedAndroidPlatform> android;
    std::shared_ptr<MemorySecretStore> secrets;
};

class Device {
public:
    static void Install(DeviceServices services);
    // Desktop stand-ins over `dataFolder`: analytics calls appended to "analytics-sdk.jsonl",
    // secrets in "secrets.json" (mode 0600); also sets the engine's unique device identifier
    // (SystemInfo) to the UUID kept in "device-id.txt" when it is empty.
    static void InstallDesktop(const std::filesystem::path& dataFolder);
    static DeviceFakes InstallFakes();
    static void Reset();

    // The installed services; when none were installed, the desktop ones over
    // Application::persistentDataPath() are installed on first use.
    static AppMetricaSdk& appMetrica();
    static AmplitudeSdk& amplitude();
    static CountryPlugin& country();
    static AndroidPlatform& android();
    static SecretStore& secrets();
    // The engine's unique device identifier, after the stand-ins had the chance to fill it.
    static std::string deviceUniqueIdentifier();
};

} // namespace engine
