/*
 * Holds one set of device services per runtime and hands out references into it. Each accessor
 * goes through Services(), which installs the desktop set when the slot is empty; app start-up or
 * a test can fill the slot earlier with Install, InstallDesktop or InstallFakes.
 */
#include "engine/device/Device.h"

#include "engine/core/Application.h"
#include "engine/core/ModuleState.h"
#include "engine/device/DeviceId.h"
#include "engine/device/JsonLinesAnalytics.h"

namespace engine {

namespace {
// Installed per runtime: a new runtime starts with none, so the fakes of one test never reach
// the next.
DeviceServices& Installed() { return ModuleState<DeviceServices>::Get(); }

DeviceServices& Services() {
    DeviceServices& s = Installed();
    // appMetrica stands for the whole set: if it is null, all five services are replaced by
    // desktop ones. A set passed to Install therefore needs every pointer filled, as the accessors
    // dereference them unchecked.
    if (!s.appMetrica) Device::InstallDesktop(Application::persistentDataPath());
    return s;
}
} // namespace

void Device::Install(DeviceServices services) { Installed() = std::move(services); }

void Device::InstallDesktop(const std::filesystem::path& dataFolder) {
    auto log = std::make_shared<JsonLinesLog>(dataFolder / "analytics-sdk.jsonl");
    DeviceServices s;
    s.appMetrica = std::make_shared<JsonLinesAppMetrica>(log);
    s.amplitude = std::make_shared<JsonLinesAmplitude>(log);
    s.country = std::make_shared<DesktopCountryPlugin>();
    s.android = std::make_shared<DesktopAndroidPlatform>();
    s.secrets = std::make_shared<FileSecretStore>(dataFolder / "secrets.json");
    // An identifier that is already set wins, and device-id.txt is then neither read nor created.
    if (SystemInfo::info().deviceUniqueIdentifier.empty())
        SystemInfo::info().deviceUniqueIdentifier = DesktopDeviceId::LoadOrCreate(dataFolder / "device-id.txt");
    Install(std::move(s));
}

DeviceFakes Device::InstallFakes() {
    DeviceFakes f;
    f.appMetrica = std::make_shared<RecordingAppMetrica>();
    f.amplitude = std::make_shared<RecordingAmplitude>();
    f.country = std::make_shared<ScriptedCountryPlugin>();
    f.android = std::make_shared<ScriptedAndroidPlatform>();
    f.secrets = std::make_shared<MemorySecretStore>();
    Install({f.appMetrica, f.amplitude, f.country, f.android, f.secrets});
    return f;
}

void Device::Reset() { Installed() = {}; }

AppMetricaSdk& Device::appMetrica() { return *Services().appMetrica; }
AmplitudeSdk& Device::amplitude() { return *Services().amplitude; }
CountryPlugin& Device::country() { return *Services().country; }
AndroidPlatform& Device::android() { return *Services().android; }
SecretStore& Device::secrets() { return *Services().secrets; }

std::string Device::deviceUniqueIdentifier() {
    // Called for its side effect: a first desktop install may fill the identifier. Installed fakes
    // leave it as it is.
    Services();
    return SystemInfo::deviceUniqueIdentifier();
}

} // namespace engine
