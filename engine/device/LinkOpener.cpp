#include "engine/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/device/DevicePlatform.h"

extern char** environ;

namespace engine {

bool LinkOpener::IsOpenable(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
    if (scheme == "mailto" || scheme == "market") return !rest.empty();
    return false;
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Debug::LogWarning("link refused: only http, https, mailto and market links without control characters open");
        return false;
    }
    return DevicePlatform::links().OpenChecked(url);
}

bool DesktopLinkOpener::OpenChecked(const std::string& url) {
    std::vector<char*> argv{program_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Debug::LogWarning("link: could not start " + program_);
        return false;
    }
    // Reap the opener without holding up the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool RecordingLinkOpener::OpenChecked(const std::string& url) {
    std::lock_guard lock(mutex_);
    opened_.push_back(url);
    return true;
}

std::vector<std::string> RecordingLinkOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

} // namespace engine
