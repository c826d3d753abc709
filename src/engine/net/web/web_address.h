// What the browser build hands to the browser's own URL parser, which throws (ending the page)
// on what it cannot read: only plain host names and bracketed IPv6 addresses pass.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace tarvik {

inline bool is_plain_web_host(const std::string& host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        });
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    });
}

}  // namespace tarvik
