#pragma once
// Application, device and screen information; configurable per test through Runtime options.

#include <filesystem>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    OSXPlayer,
    WindowsPlayer,
    LinuxPlayer,
    OSXEditor,
    WindowsEditor,
    LinuxEditor,
};

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

enum class SystemLanguage { English, ChineseSimplified, ChineseTraditional, Chinese, Other };

struct ApplicationInfo {
    std::string version = "0.1.0";
    std::string identifier = "org.playroom.app";
    std::string productName = "Playroom";
    std::string companyName = "Playroom";
    std::string engineVersion = "playroom-engine 0.1";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::filesystem::path persistentDataPath;  // empty: a per-user default
    std::filesystem::path temporaryCachePath;  // empty: $XDG_CACHE_HOME/playroom (~/.cache/playroom), owner only
    std::filesystem::path streamingAssetsPath; // empty: "<executable dir>/data"
    std::filesystem::path dataPath;            // empty: same as persistentDataPath
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool runInBackground = false;
};

struct DeviceInfo {
    std::string deviceModel = "PC";
    std::string operatingSystem = "Linux / Debian";
    int systemMemorySize = 8192; // MB
    std::string graphicsDeviceName = "Software";
    int graphicsMemorySize = 512; // MB
    std::string deviceUniqueIdentifier;
    std::string userName;
    SystemLanguage systemLanguage = SystemLanguage::English;
};

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    Rect safeArea{0, 0, 1280, 720}; // pixels; a zero rect means the whole screen
    bool fullScreen = false;
};

class Application {
public:
    static std::string version();
    static std::string identifier();
    static std::string productName();
    static std::string companyName();
    static std::string engineVersion();
    static RuntimePlatform platform();
    static bool isEditor();
    static bool isMobilePlatform();
    static std::string persistentDataPath();
    static std::string temporaryCachePath();
    static std::string streamingAssetsPath();
    static std::string dataPath();
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static bool isFocused();
    static bool isPaused();
    static bool isPlaying(); // false once quitting began
    // Ends the app at the end of this frame: OnApplicationQuit to every component, then
    // disable and destroy of everything.
    static void Quit();
    static bool quitRequested();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static Event<>& quitting();
};

class SystemInfo {
public:
    static std::string deviceModel();
    static std::string operatingSystem();
    static int systemMemorySize();
    static std::string graphicsDeviceName();
    static int graphicsMemorySize();
    static std::string deviceUniqueIdentifier();
    static std::string userName();
    static SystemLanguage systemLanguage();
    static DeviceInfo& info(); // writable, for tests and the device module
};

enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static bool fullScreen();
    static void SetFullScreen(bool on);
    static void SetResolution(int width, int height, bool fullScreen);
    static int sleepTimeout(); // seconds, or a SleepTimeout value
    static void SetSleepTimeout(int value);
    static ScreenInfo& info(); // writable, for tests and the window front-end
};

} // namespace engine
