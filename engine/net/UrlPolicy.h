#pragma once
// Which addresses the HTTP client may reach. https always (certificates and host names are
// verified); "file://" for local files; plain http only to a loopback host (127.0.0.0/8,
// ::1, localhost) - how the app talks to the local development server - or when plain http
// is switched on explicitly (a development setting, off by default).

#include <string>
#include <string_view>

#include "engine/core/Status.h"

namespace engine {

class UrlPolicy {
public:
    // Ok when `url` may be requested, else a failure with the reason it is refused.
    static Status Check(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);
    static void SetAllowPlainHttp(bool allow);
    static bool allowPlainHttp();
};

// Percent-encoding per RFC 3986, the same in every locale: unreserved characters
// (A-Z a-z 0-9 - . _ ~) stay, every other byte becomes %XX with upper-case hex digits.
std::string UrlEncode(std::string_view text);

} // namespace engine
