/*
 * Turns analytics SDK calls into JSON records, one per line, appended to a local file. Each
 * adapter method builds a record with the time, SDK and call name, adds its own fields and passes
 * it to the shared log. The log opens and closes the file for every record under a mutex, and
 * reports trouble as a warning instead of throwing it to the caller.
 */
#include "engine/device/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/WallClock.h"

namespace engine {

void JsonLinesLog::Append(const nlohmann::ordered_json& line) {
    // Without indentation the dump stays on one line, since line breaks inside strings are
    // escaped. The replace handler swaps invalid UTF-8 for a replacement character, where the
    // default would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // The error code is ignored because a missing folder makes the open below fail, and that is
    // reported.
    std::filesystem::create_directories(path_.parent_path(), ec);
    // O_APPEND puts each write at the current end of the file; mode 0600 applies only when the
    // file is created.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Failed("cannot open " + path_.string() + ": " + std::strerror(errno));
        return;
    }
    // A record torn by an earlier failed write (full disk, killed process) is closed first, so
    // that the new one starts a line of its own.
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The main descriptor is write-only, so the last byte needs a second one. If it can't be
        // read, last goes back to a newline and no repair is made.
        const int reader = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader < 0 || ::pread(reader, &last, 1, st.st_size - 1) != 1) last = '\n';
        if (reader >= 0) ::close(reader);
    }
    if (last != '\n') text.insert(text.begin(), '\n');
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so the loop goes on from what was written. An
        // interrupted call is retried; any other error, or zero bytes, ends it.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Saved before close, which may change errno.
    const int writeErrno = errno;
    ::close(fd);
    if (written < text.size()) {
        Failed("record " + std::string(written == 0 ? "not written" : "torn") + " in " + path_.string() + ": " +
               std::strerror(writeErrno));
        return;
    }
    // A complete record ends the run of failures, so the next failure warns again.
    failing_ = false;
}

// Warns once per run of failures, so a full disk does not add a warning to every call.
void JsonLinesLog::Failed(const std::string& why) {
    if (!failing_) Debug::LogWarning("analytics log: " + why);
    failing_ = true;
}

namespace {
nlohmann::ordered_json Line(const char* sdk, const char* call) {
    nlohmann::ordered_json line;
    // Taken from WallClock, so an injected time source also sets the time in the records.
    line["time"] = WallClock::UtcNowSeconds();
    line["sdk"] = sdk;
    line["call"] = call;
    return line;
}
} // namespace

void JsonLinesAppMetrica::ReportEvent(const std::string& name) {
    auto line = Line("appmetrica", "ReportEvent");
    line["name"] = name;
    log_->Append(line);
}

void JsonLinesAppMetrica::ReportEvent(const std::string& name, const SdkParams& params) {
    auto line = Line("appmetrica", "ReportEvent");
    line["name"] = name;
    line["params"] = params;
    log_->Append(line);
}

void JsonLinesAppMetrica::SetLocationTracking(bool enabled) {
    auto line = Line("appmetrica", "SetLocationTracking");
    line["value"] = enabled;
    log_->Append(line);
}

void JsonLinesAmplitude::Write(const char* call, const std::string& name, const char* field, SdkParams value) {
    auto line = Line("amplitude", call);
    // An empty name is left out, which is how calls without one use this helper; a null field
    // likewise drops the value.
    if (!name.empty()) line["name"] = name;
    if (field) line[field] = std::move(value);
    log_->Append(line);
}

void JsonLinesAmplitude::setLogging(bool enabled) { Write("setLogging", "", "value", enabled); }
void JsonLinesAmplitude::trackSessionEvents(bool enabled) { Write("trackSessionEvents", "", "value", enabled); }
// The key itself stays out of the log.
void JsonLinesAmplitude::init(const std::string& apiKey) { Write("init", "", "key_given", !apiKey.empty()); }
void JsonLinesAmplitude::logEvent(const std::string& name) { Write("logEvent", name, nullptr, {}); }
void JsonLinesAmplitude::logEvent(const std::string& name, const SdkParams& params) {
    Write("logEvent", name, "params", params);
}
void JsonLinesAmplitude::setUserProperty(const std::string& p, const SdkParams& v) { Write("setUserProperty", p, "value", v); }
// The int and bool overloads convert to JSON values, so they are logged as a number and as true or
// false, not as strings.
void JsonLinesAmplitude::setUserProperty(const std::string& p, int v) { Write("setUserProperty", p, "value", v); }
void JsonLinesAmplitude::setUserProperty(const std::string& p, bool v) { Write("setUserProperty", p, "value", v); }
void JsonLinesAmplitude::addUserProperty(const std::string& p, const SdkParams& v) { Write("addUserProperty", p, "value", v); }
void JsonLinesAmplitude::addUserProperty(const std::string& p, int v) { Write("addUserProperty", p, "value", v); }
void JsonLinesAmplitude::setUserProperties(const SdkParams& v) { Write("setUserProperties", "", "value", v); }

} // namespace engine
