// BeastStream: one TCP connection of the desktop transport, plain or TLS as chosen when it is
// made. The WebSocket sessions, the HTTP client and the gateway read and write it the same way
// whichever it is, so no session code exists twice.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <memory>
#include <string>
#include <utility>

#include "engine/net/beast/beast_write_gather.h"

namespace tarvik {

class BeastStream {
public:
    using Tcp = boost::beast::tcp_stream;
    using Tls = boost::beast::ssl_stream<Tcp>;
    using executor_type = Tcp::executor_type;

    /// An accepted connection; TLS when `tls` (a server context) is given. The context must
    /// outlive the stream.
    BeastStream(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context* tls);
    /// A connection still to be made; TLS when `tls` (a client context) is given.
    BeastStream(boost::asio::io_context& io, boost::asio::ssl::context* tls);
    BeastStream(BeastStream&&) = default;
    // Assigned over, the writes of the stream it was would outlive their socket.
    BeastStream& operator=(BeastStream&&) = delete;
    ~BeastStream();

    bool is_tls() const { return _tls != nullptr; }
    Tls* tls() { return _tls.get(); }
    /// The TCP stream under it, with its deadlines and socket.
    Tcp& next_layer() { return _tls ? _tls->next_layer() : *_plain; }
    boost::asio::ip::tcp::socket& socket() { return next_layer().socket(); }
    executor_type get_executor() { return next_layer().get_executor(); }

    /// Client: the name the server's certificate must carry, also sent as SNI.
    bool expect_host(const std::string& host, boost::beast::error_code& ec);
    /// The TLS handshake as `type`; a plain stream has none and completes at once.
    template <class Handler>
    void async_handshake(boost::asio::ssl::stream_base::handshake_type type, Handler&& handler) {
        if (_tls) return _tls->async_handshake(type, std::forward<Handler>(handler));
        boost::asio::post(get_executor(), [handler = std::forward<Handler>(handler)]() mutable {
            handler(boost::beast::error_code{});
        });
    }
    /// Why a failed handshake failed, in words for a log line: what a certificate that is not
    /// trusted lacks, when that was it.
    std::string describe_failure(const boost::beast::error_code& ec);

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        if (_tls) return _tls->async_read_some(buffers, std::forward<Handler>(handler));
        _plain->async_read_some(buffers, std::forward<Handler>(handler));
    }
    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        _writes->write_some(buffers, std::forward<Handler>(handler));
    }
    /// Whole frames of the caller's among the stream's writes; false where they cannot go now.
    bool write_whole(const uint8_t* head, size_t head_size, const uint8_t* body, size_t body_size) {
        return _writes->write_whole(head, head_size, body, body_size);
    }
    /// What is written from gather() to send_gathered() goes to the system as one write.
    void gather() { _writes->gather(); }
    void send_gathered() { _writes->send_gathered(); }
    /// Bytes written to the stream that the system has not taken yet.
    size_t unsent_bytes() const { return _writes->unsent_bytes(); }
    bool write_in_flight() const { return _writes->write_in_flight(); }
    /// Writes handed to the system so far.
    uint64_t system_writes() const { return _writes->system_writes(); }

private:
    std::unique_ptr<Tcp> _plain;
    std::unique_ptr<Tls> _tls;
    /// Shared with the writes in flight, which may end after the stream.
    std::shared_ptr<BeastWriteGather> _writes;
};

// How a WebSocket over the stream ends its connection: as its TLS or TCP layer does.
void teardown(boost::beast::role_type role, BeastStream& stream, boost::beast::error_code& ec);

template <class Handler>
void async_teardown(boost::beast::role_type role, BeastStream& stream, Handler&& handler) {
    if (stream.tls()) {
        boost::beast::async_teardown(role, *stream.tls(), std::forward<Handler>(handler));
    } else {
        boost::beast::websocket::async_teardown(role, stream.socket(),
                                                std::forward<Handler>(handler));
    }
}

}  // namespace tarvik
