/*
 * Builds requests by moving the caller's strings into a default HttpRequest, so time-outs and size
 * limits keep their defaults, and turns result codes into fixed text.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::Post(std::string url, std::string body,
                              std::vector<std::pair<std::string, std::string>> headers) {
    HttpRequest r;
    r.method = Method::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
}

const char* HttpResultName(HttpResult result) {
    switch (result) {
    case HttpResult::InProgress: return "InProgress";
    case HttpResult::Success: return "Success";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::ProtocolError: return "ProtocolError";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "?";
}

} // namespace engine
