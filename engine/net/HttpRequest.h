#pragma once
// What to send. Headers go out in the given order; a POST without "Content-Type" is sent as
// "application/octet-stream".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;             // POST body, raw bytes
    double timeoutSeconds = 0;    // whole request; 0 waits without limit
    double connectTimeoutSeconds = 0; // connection set-up only; 0: the transport's default
    // A transfer that moves less than one byte a second for this long fails; 0: no limit.
    double stallSeconds = 0;
    // A reply body longer than this fails the request as soon as it is exceeded; none: no limit.
    std::optional<std::uint64_t> maxBodyBytes;
    // When set, a GET's body is streamed into "<path>.part" and renamed to `path` once the
    // reply completed with a success status; otherwise the partial file is removed.
    std::filesystem::path downloadPath;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, std::string body,
                            std::vector<std::pair<std::string, std::string>> headers = {});
};

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError, // DNS, refused, reset, time-out, TLS, refused address, aborted
    ProtocolError,   // a reply with status 400 or above
};

const char* HttpResultName(HttpResult result);

} // namespace engine
