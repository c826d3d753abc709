/*
 * Splits an address into scheme, host, port and target from left to right, filling the caller's
 * NetUrl as parts are accepted. The first bad part ends the parse through fail(), which may leave
 * earlier parts filled in, so the result counts only when parse() returns true. Nothing is
 * resolved or percent-decoded.
 */
#include "engine/net/net_url.h"

#include <cctype>

namespace tarvik {

namespace {

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool NetUrl::parse(const std::string& text, NetUrl& out, std::string* error) {
    out = NetUrl{};
    const size_t scheme_end = text.find("://");
    if (scheme_end == std::string::npos) return fail(error, "no scheme");
    for (size_t i = 0; i < scheme_end; ++i)
        out.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    int default_port = 0;
    if (out.scheme == "ws" || out.scheme == "http") {
        default_port = 80;
    } else if (out.scheme == "wss" || out.scheme == "https") {
        default_port = 443;
    } else {
        return fail(error, "unknown scheme");
    }
    const size_t authority_start = scheme_end + 3;
    size_t authority_end = text.find_first_of("/?", authority_start);
    if (authority_end == std::string::npos) authority_end = text.size();
    const std::string authority = text.substr(authority_start, authority_end - authority_start);
    if (authority.find('@') != std::string::npos) return fail(error, "user info in the address");
    std::string host = authority;
    out.port = default_port;
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        host = authority.substr(0, colon);
        const std::string digits = authority.substr(colon + 1);
        // Five digits at most keep the sum below at 99999, so it cannot overflow before the range
        // check.
        if (digits.empty() || digits.size() > 5) return fail(error, "bad port");
        int port = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return fail(error, "bad port");
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return fail(error, "bad port");
        out.port = port;
    }
    if (host.empty()) return fail(error, "no host");
    for (const char c : host) {
        // The cast matters where char is signed: a byte above 0x7f would be negative there and be
        // refused as a control character.
        if (static_cast<unsigned char>(c) <= ' ' || c == '#') return fail(error, "bad host");
    }
    out.host = host;
    std::string target = text.substr(authority_end);
    const size_t fragment = target.find('#');
    if (fragment != std::string::npos) target.resize(fragment);
    for (const char c : target) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return fail(error, "bad path");
    }
    if (target.empty() || target[0] != '/') target.insert(target.begin(), '/');
    out.target = target;
    return true;
}

}  // namespace tarvik
