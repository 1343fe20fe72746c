#include "engine/device/AndroidPlatform.h"

#include <stdexcept>

#include "engine/device/CountryPlugin.h"

namespace engine {

std::string DesktopAndroidPlatform::androidId() {
    throw std::runtime_error("android_id: not running on Android");
}

std::string ScriptedAndroidPlatform::androidId() {
    if (fail) throw std::runtime_error("android_id: bridge call failed");
    return id;
}

std::string ScriptedCountryPlugin::getCountry() {
    // Counted before the failure check, so throwing calls count too.
    ++calls;
    if (fail) throw std::runtime_error("country helper: getCountry failed");
    return code;
}

} // namespace engine
