// NetUrl: the parts of a "ws://" or "http://" address that the transport connects to.
#pragma once

#include <string>

namespace tarvik {

struct NetUrl {
    std::string scheme;  ///< "ws" or "http" (lower case)
    std::string host;
    int port = 0;
    std::string target = "/";  ///< path and query, always starting with "/"

    /// False with a reason for anything but ws:// and http:// with a host and a valid port.
    static bool parse(const std::string& text, NetUrl& out, std::string* error);
};

}  // namespace tarvik
