/*
 * Answers questions about the app, device and screen from the current runtime's options and state.
 * Values are read again on each call, so a change made through a setter or a writable info() shows
 * at once. Empty path options fall back to defaults, and the path getters other than
 * streamingAssetsPath also try to create their folder.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
const ApplicationInfo& App() { return Rt().options.application; }

// On Linux this link points at the running binary; if it cannot be read, the current folder stands
// in.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// A creation error is dropped and the path returned anyway, so trouble shows only when the folder
// is used.
std::string Ensure(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p.string();
}

// The user's own cache folder; the system temp folder only without a home.
fs::path DefaultCachePath() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A relative value is ignored, since its meaning would change with the working directory.
    // "/var/c" gives "/var/c/playroom".
    if (xdg && *xdg == '/') return fs::path(xdg) / "playroom";
    if (home && *home == '/') return fs::path(home) / ".cache" / "playroom";
    // The user id keeps users of a shared temp folder apart: user 1000 gets "playroom-cache-1000".
    return fs::temp_directory_path() / ("playroom-cache-" + std::to_string(::getuid()));
}

// The cache holds the event batch being uploaded: a folder only its owner can read. One planted by
// someone else (a link, another user's folder) is refused for a fresh private folder.
std::string EnsurePrivateCache(const fs::path& wanted) {
    static std::mutex mutex;
    // Chosen once per process and kept, so repeated failures lead to the same folder instead of a
    // new one, and a new log line, per call. The mutex guards it because it is shared by all
    // threads.
    static fs::path replacement;
    std::lock_guard lock(mutex);
    try {
        Directory::CreatePrivate(wanted);
        return wanted.string();
    } catch (const IoError& e) {
        if (replacement.empty()) {
            std::string pattern = (fs::temp_directory_path() / "playroom-cache-XXXXXX").string();
            // mkdtemp creates the folder for its owner only and writes the final name over the X
            // characters, hence the mutable string.
            if (::mkdtemp(pattern.data())) replacement = pattern;
            Debug::LogError(std::string("temporary cache: ") + e.what() + "; using " +
                            (replacement.empty() ? std::string("nothing") : replacement.string()) + " instead");
        }
        return replacement.empty() ? wanted.string() : replacement.string();
    }
}

fs::path DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An unset or empty variable passes the choice on: first XDG_DATA_HOME, then HOME, then the
    // temp folder. HOME=/home/u gives /home/u/.local/share/playroom.
    fs::path base = xdg && *xdg ? fs::path(xdg) : home && *home ? fs::path(home) / ".local/share" : fs::temp_directory_path();
    return base / "playroom";
}
} // namespace

std::string Application::version() { return App().version; }
std::string Application::identifier() { return App().identifier; }
std::string Application::productName() { return App().productName; }
std::string Application::companyName() { return App().companyName; }
std::string Application::engineVersion() { return App().engineVersion; }
RuntimePlatform Application::platform() { return App().platform; }

bool Application::isEditor() {
    auto p = platform();
    return p == RuntimePlatform::OSXEditor || p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::LinuxEditor;
}

bool Application::isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::persistentDataPath() {
    const auto& p = App().persistentDataPath;
    return Ensure(p.empty() ? DefaultDataPath() : p);
}

std::string Application::temporaryCachePath() {
    const auto& p = App().temporaryCachePath;
    // Only the default folder goes through the owner-only check; a configured one is used as
    // given.
    return p.empty() ? EnsurePrivateCache(DefaultCachePath()) : Ensure(p);
}

std::string Application::streamingAssetsPath() {
    const auto& p = App().streamingAssetsPath;
    return (p.empty() ? ExecutableDir() / "data" : p).string();
}

std::string Application::dataPath() {
    const auto& p = App().dataPath;
    // Falls back through the getter, so a configured persistentDataPath serves here too.
    return p.empty() ? persistentDataPath() : Ensure(p);
}

NetworkReachability Application::internetReachability() { return App().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { Rt().options.application.reachability = r; }
bool Application::isFocused() { return Rt().focused; }
bool Application::isPaused() { return Rt().paused; }
// Can be asked when no runtime exists, unlike the getters that go through Rt(); the answer is then
// false.
bool Application::isPlaying() {
    auto* rt = RtOrNull();
    return rt && !rt->shuttingDown;
}
// Only raises a flag and returns, so the calling code carries on.
void Application::Quit() { Rt().quitRequested = true; }
bool Application::quitRequested() { return Rt().quitRequested; }
int Application::targetFrameRate() { return Rt().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Rt().targetFrameRate = fps; }
Event<>& Application::quitting() { return Rt().quitting; }

std::string SystemInfo::deviceModel() { return info().deviceModel; }
std::string SystemInfo::operatingSystem() { return info().operatingSystem; }
int SystemInfo::systemMemorySize() { return info().systemMemorySize; }
std::string SystemInfo::graphicsDeviceName() { return info().graphicsDeviceName; }
int SystemInfo::graphicsMemorySize() { return info().graphicsMemorySize; }
std::string SystemInfo::deviceUniqueIdentifier() { return info().deviceUniqueIdentifier; }
std::string SystemInfo::userName() {
    if (!info().userName.empty()) return info().userName;
    const char* user = std::getenv("USER");
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    return user ? user : "";
}
SystemLanguage SystemInfo::systemLanguage() { return info().systemLanguage; }
// Refers to the runtime's own options, so don't keep the reference beyond that runtime.
DeviceInfo& SystemInfo::info() { return Rt().options.device; }

int Screen::width() { return info().width; }
int Screen::height() { return info().height; }
float Screen::dpi() { return info().dpi; }
Rect Screen::safeArea() {
    const ScreenInfo& s = info();
    if (s.safeArea.width <= 0 || s.safeArea.height <= 0)
        return Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeArea;
}
bool Screen::fullScreen() { return info().fullScreen; }
void Screen::SetFullScreen(bool on) { info().fullScreen = on; }
void Screen::SetResolution(int w, int h, bool full) {
    ScreenInfo& s = info();
    // Must be worked out before width and height change. Going from 1280x720 to 1920x1080, a safe
    // area covering the whole screen grows with it, while an inset one keeps its numbers. A zero
    // area stays zero, and safeArea() then reports the new size.
    const bool wholeSafeArea = s.safeArea == Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    s.width = w;
    s.height = h;
    s.fullScreen = full;
    if (wholeSafeArea) s.safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
}
int Screen::sleepTimeout() { return Rt().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { Rt().sleepTimeout = value; }
ScreenInfo& Screen::info() { return Rt().options.screen; }

} // namespace engine
