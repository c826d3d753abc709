// BeastSocket: how the desktop transport sets up its TCP sockets, shared by the WebSocket
// server and client, the HTTP client and the room gateway, so every listener, deadline and
// request cap of the process behaves alike.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdint>
#include <string>

namespace tarvik {

class BeastSocket {
public:
    /// Bytes of an HTTP request's head (request line and header fields) a server reads
    /// before it refuses the request.
    static constexpr uint32_t MAX_REQUEST_HEAD_BYTES = 8192;

    /// Opens `acceptor` on `address`:`port` (0: the system picks) and listens; false with the
    /// reason in `error` and the acceptor closed.
    static bool listen(boost::asio::ip::tcp::acceptor& acceptor, const std::string& address,
                       int port, std::string* error);
    /// Sends each write as it comes instead of waiting to coalesce small ones (Nagle).
    static void send_at_once(boost::asio::ip::tcp::socket& socket);
    /// A deadline of `seconds` for timers and streams; a negative one is due at once.
    static std::chrono::steady_clock::duration duration_of(double seconds);
};

}  // namespace tarvik
