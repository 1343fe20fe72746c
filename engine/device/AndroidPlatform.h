#pragma once
// What the app reads from Android through the engine's bridge: the secure setting
// "android_id" and the SDK level. Off Android the SDK level is 0.

#include <string>

namespace engine {

class AndroidPlatform {
public:
    virtual ~AndroidPlatform() = default;
    // Settings.Secure "android_id"; errors of the bridge are thrown.
    virtual std::string androidId() = 0;
    // Build.VERSION.SDK_INT; 0 on failure or off Android.
    virtual int sdkLevel() = 0;
};

// Desktop: no Android. `androidId` throws (nothing calls it off Android), `sdkLevel` is 0.
class DesktopAndroidPlatform final : public AndroidPlatform {
public:
    std::string androidId() override;
    int sdkLevel() override { return 0; }
};

// Test fake for the Android branches.
class ScriptedAndroidPlatform final : public AndroidPlatform {
public:
    std::string id = "0123456789abcdef";
    int level = 30;
    bool fail = false;
    std::string androidId() override;
    int sdkLevel() override { return level; }
};

} // namespace engine
