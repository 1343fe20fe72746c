/*
 * Decides whether an address may be requested and percent-encodes text for use in one. Check
 * rejects blanks and control characters, splits off the scheme, and for http and https extracts
 * the host; plain http then needs a loopback host or the process-wide switch. Hosts and schemes
 * are lower-cased first, so comparisons ignore ASCII case.
 */
#include "engine/net/UrlPolicy.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gAllowPlainHttp{false};

std::string Lower(std::string_view s) {
    std::string out(s);
    // ASCII only: a host name's case must not depend on the process locale.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Host of "scheme://[userinfo@]host[:port][/...]"; IPv6 literals keep no brackets.
std::string HostOf(std::string_view rest) {
    // Cutting here first keeps an '@' or ':' in a path or query from being taken for part of the
    // authority.
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // The last '@' ends the user info: "a@b@host" gives "host".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        // For "[::1]:80" the bracket closes at index 4, so three characters from index 1 give
        // "::1".
        return Lower(authority.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}
} // namespace

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
    const std::string h = Lower(host);
    if (h == "localhost" || h == "::1") return true;
    // 127.0.0.0/8 written as a dotted quad.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t pos = 0;
    // The "<=" matters: after a trailing dot, as in "127.0.0.1.", one more pass sees an empty part
    // and refuses it.
    while (pos <= h.size()) {
        size_t dot = h.find('.', pos);
        std::string_view part(h.data() + pos, (dot == std::string::npos ? h.size() : dot) - pos);
        // At most three digits reach std::stoi, so it can neither throw nor overflow.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        if (std::stoi(std::string(part)) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    // Short forms such as "127.1" have too few parts and do not count as loopback.
    return parts == 4;
}

Status UrlPolicy::Check(std::string_view url) {
    // Read as unsigned, so bytes from 0x80 up are not mistaken for control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return Status::Error("address contains a control character or blank");
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos) return Status::Error("address has no scheme");
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 3);
    if (scheme == "https") return HostOf(rest).empty() ? Status::Error("address has no host") : Status::Ok();
    if (scheme == "file") return Status::Ok();
    if (scheme == "http") {
        const std::string host = HostOf(rest);
        if (host.empty()) return Status::Error("address has no host");
        if (IsLoopbackHost(host) || gAllowPlainHttp.load()) return Status::Ok();
        return Status::Error("plain http is allowed only to a loopback address");
    }
    return Status::Error("scheme not allowed: " + scheme);
}

void UrlPolicy::SetAllowPlainHttp(bool allow) { gAllowPlainHttp.store(allow); }
bool UrlPolicy::allowPlainHttp() { return gAllowPlainHttp.load(); }

std::string UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Works byte by byte: a blank (0x20) becomes "%20". The unsigned type keeps the table index
    // below within 0 to 15 for bytes from 0x80 up.
    for (unsigned char c : text) {
        // ASCII ranges, not std::isalnum: the process locale must not change what is kept.
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace engine
