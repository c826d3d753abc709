// NetUrl: the parts of a "ws://", "wss://", "http://" or "https://" address that the transport
// connects to.
#pragma once

#include <string>

namespace tarvik {

struct NetUrl {
    std::string scheme;  ///< "ws", "wss", "http" or "https" (lower case)
    std::string host;
    int port = 0;
    std::string target = "/";  ///< path and query, always starting with "/"

    /// False with a reason for anything but ws://, wss://, http:// and https:// with a host and
    /// a valid port.
    static bool parse(const std::string& text, NetUrl& out, std::string* error);
    /// wss:// or https://: the connection is made over TLS.
    bool is_tls() const { return scheme == "wss" || scheme == "https"; }
    /// ws:// or wss://; is_http(): http:// or https://.
    bool is_websocket() const { return scheme == "ws" || scheme == "wss"; }
    bool is_http() const { return scheme == "http" || scheme == "https"; }
};

}  // namespace tarvik
