/*
 * Filters links and passes the accepted ones to the installed opener. Open runs IsOpenable first
 * and only then calls OpenChecked, which checks nothing itself, so callers go through Open. The
 * test covers the raw characters, then the scheme, then the part after the colon, where mail links
 * also have their field names compared with a short list. The desktop opener starts another
 * program and returns without waiting for it to finish; the recording opener keeps the links in a
 * list guarded by a mutex.
 */
#include "engine/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string_view>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/device/DevicePlatform.h"

extern char** environ;

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a malformed escape stays as it is.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist before they are read. In "%41b" they give 4 * 16 + 1 = 65, 'A',
        // and the loop goes on at 'b'; in "%4" the percent sign is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Unicode bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) in
// UTF-8: they make a link read differently from where it leads.
bool HasBidiControl(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        if (a == 0xD8 && b == 0x9C) return true;
        // The other controls take three bytes starting with 0xE2: U+202E, for one, is E2 80 AE.
        if (a != 0xE2 || i + 2 >= text.size()) continue;
        const auto c = static_cast<unsigned char>(text[i + 2]);
        if (b == 0x80 && (c == 0x8E || c == 0x8F || (c >= 0xAA && c <= 0xAE))) return true;
        if (b == 0x81 && c >= 0xA6 && c <= 0xA9) return true;
    }
    return false;
}

// A mail link may fill in the message, never attach a file or run anything else.
bool MailFieldsAllowed(std::string_view rest) {
    const auto query = rest.find('?');
    if (query == std::string_view::npos) return true;
    std::string_view fields = rest.substr(query + 1);
    while (!fields.empty()) {
        const auto amp = fields.find('&');
        const std::string_view field = fields.substr(0, amp);
        // Decoded and lowercased before the comparison, so "%61ttach" is refused just as "attach"
        // is. A field without '=' is all name, and an empty one, as in "cc=x&&to=y", is refused.
        std::string name = PercentDecoded(field.substr(0, field.find('=')));
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (name != "subject" && name != "body" && name != "cc" && name != "bcc" && name != "to") return false;
        if (amp == std::string_view::npos) break;
        fields.remove_prefix(amp + 1);
    }
    return true;
}

} // namespace

bool LinkOpener::IsOpenable(const std::string& url) {
    // Where char is signed, UTF-8 bytes above 0x7f would be negative and fail the 0x21 test;
    // unsigned char prevents that.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    if (HasBidiControl(url) || HasBidiControl(PercentDecoded(url))) return false;
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
    if (scheme == "mailto") return !rest.empty() && MailFieldsAllowed(rest);
    if (scheme == "market") return !rest.empty();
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
    // The opener gets standard input, output and error only, whatever the app has open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Returns an error number rather than setting errno. Success means that the program was
    // started, not that it opened the link.
    const int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Debug::LogWarning("link: could not start " + program_);
        return false;
    }
    // Reap the opener without holding up the frame.
    std::thread([pid] {
        // Without this wait the finished child would stay a zombie. The pid is captured by value
        // because the thread outlives the call.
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
