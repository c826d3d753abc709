// The gateway's HTTP side: one request per connection (answered, then closed), except the
// "/ws" upgrade, whose connection becomes a tunnel of raw bytes to the room's process.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/net/beast/beast_socket.h"
#include "engine/net/beast/beast_stream.h"
#include "engine/net/link_watch.h"
#include "tools/gateway/gateway_core.h"
#include "tools/gateway/gateway_request.h"

namespace tarvik {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr double REQUEST_TIMEOUT_SECONDS = 10.0;
constexpr double REFUSAL_TIMEOUT_SECONDS = 2.0;
constexpr size_t MAX_REQUEST_BODY_BYTES = 4096;
constexpr size_t TUNNEL_CHUNK_BYTES = 16384;
// The query key in which the room reads the address a tunnelled player came from.
constexpr const char* SOURCE_QUERY_KEY = "from";
// An answer is dropped when its reader takes nothing for this long; a slow reader that keeps
// taking gets the whole file however long it takes.
constexpr double SEND_IDLE_TIMEOUT_SECONDS = 30.0;
// Out of descriptors, the gateway accepts again after this long.
constexpr double ACCEPT_PAUSE_SECONDS = 0.1;
// What waits to be accepted then is refused, at most this many per pause.
constexpr int MAX_REFUSED_PER_PAUSE = 256;

GatewayAnswer text(int status, std::string body) {
    return {status, "text/plain; charset=utf-8", std::move(body) + "\n"};
}

/// The bytes between a player and a room's process, both ways, as they come. Each direction
/// holds one chunk at a time, so a side that stops reading stops the other side's reads. A
/// direction whose reads bring nothing for the tunnel's silence limit, while it is not held up
/// by the other side, ends the tunnel: the link under it has gone dark.
class GatewayTunnel : public std::enable_shared_from_this<GatewayTunnel> {
public:
    GatewayTunnel(std::shared_ptr<GatewayCore> core, std::shared_ptr<GatewayRoom> room,
                  BeastStream player, std::string address)
        : _core(std::move(core)),
          _room(std::move(room)),
          _player(std::move(player)),
          _server(_player.get_executor()),
          _address(std::move(address)),
          _watch_timer(_player.get_executor()),
          _to_room(_core->settings),
          _to_player(_core->settings) {}
    ~GatewayTunnel() { _core->release(_address); }

    /// Connects to the room and sends it `head` (the player's upgrade request, and any bytes
    /// that came after it) before the pumping starts.
    void start(std::string head) {
        _head = std::move(head);
        auto self = shared_from_this();
        const tcp::endpoint room(asio::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(_room->port));
        _server.async_connect(room, [self](boost::system::error_code ec) {
            if (ec) {
                Log::warning("Gateway: room %s did not take a connection: %s",
                             self->_room->code.c_str(), ec.message().c_str());
                self->_refuse();
                return;
            }
            // The tunnel passes small game messages on as they come: no coalescing.
            BeastSocket::send_at_once(self->_player.socket());
            BeastSocket::send_at_once(self->_server);
            asio::async_write(self->_server, asio::buffer(self->_head),
                              [self](boost::system::error_code write_ec, size_t) {
                                  if (write_ec) return self->_end();
                                  const double now = self->_core->now();
                                  self->_to_room.watch.start(now);
                                  self->_to_player.watch.start(now);
                                  self->_watch_next();
                                  self->_pump(self->_player, self->_server, self->_to_room);
                                  self->_pump(self->_server, self->_player, self->_to_player);
                              });
        });
    }

private:
    struct Direction {
        explicit Direction(const GatewaySettings& settings)
            : watch(settings.tunnel_silence_seconds / 6.0, settings.tunnel_silence_seconds) {}
        LinkWatch watch;
        std::array<char, TUNNEL_CHUNK_BYTES> chunk{};
        /// Passing a chunk on: the other side sets the pace, not this one.
        bool writing = false;
    };

    // The player's side may be TLS; the room's is always plain (loopback).
    template <class From, class To>
    void _pump(From& from, To& to, Direction& d) {
        auto self = shared_from_this();
        from.async_read_some(asio::buffer(d.chunk), [self, &from, &to, &d](
                                                        boost::system::error_code ec, size_t size) {
            if (ec) return self->_end();
            d.watch.heard(self->_core->now());
            d.writing = true;
            asio::async_write(to, asio::buffer(d.chunk.data(), size),
                              [self, &from, &to, &d](boost::system::error_code write_ec, size_t) {
                                  d.writing = false;
                                  if (write_ec) return self->_end();
                                  self->_pump(from, to, d);
                              });
        });
    }

    void _watch_next() {
        if (_ended) return;
        _watch_timer.expires_after(BeastSocket::duration_of(_to_room.watch.ping_interval()));
        auto self = shared_from_this();
        _watch_timer.async_wait([self](boost::system::error_code ec) {
            if (ec || self->_ended) return;
            const double now = self->_core->now();
            for (Direction* d : {&self->_to_room, &self->_to_player}) {
                if (d->writing) d->watch.heard(now);
                if (d->watch.check(now) == LinkWatch::Verdict::SILENT) {
                    Log::info("Gateway: a tunnel to room %s went silent (%s), closed",
                              self->_room->code.c_str(), d->watch.reason().c_str());
                    return self->_end();
                }
            }
            self->_watch_next();
        });
    }

    void _refuse() {
        static const std::string answer =
            "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Length: 24\r\nConnection: close\r\n\r\nthe room is unreachable\n";
        auto self = shared_from_this();
        asio::async_write(_player, asio::buffer(answer),
                          [self](boost::system::error_code, size_t) { self->_end(); });
    }

    void _end() {
        _ended = true;
        _watch_timer.cancel();
        boost::system::error_code ignored;
        _player.socket().shutdown(tcp::socket::shutdown_both, ignored);
        _server.shutdown(tcp::socket::shutdown_both, ignored);
        _player.socket().close(ignored);
        _server.close(ignored);
    }

    std::shared_ptr<GatewayCore> _core;
    std::shared_ptr<GatewayRoom> _room;
    BeastStream _player;
    tcp::socket _server;
    std::string _address;
    std::string _head;
    asio::steady_timer _watch_timer;
    bool _ended = false;
    Direction _to_room;
    Direction _to_player;
};

class GatewaySession : public std::enable_shared_from_this<GatewaySession> {
public:
    GatewaySession(std::shared_ptr<GatewayCore> core, tcp::socket socket, std::string address,
                   bool admitted)
        : _core(std::move(core)),
          _stream(std::move(socket), _core->tls.get()),
          _address(std::move(address)),
          _admitted(admitted) {}
    ~GatewaySession() {
        if (_admitted) _core->release(_address);
    }

    void start() {
        // The deadline covers the TLS handshake and the request together.
        _stream.next_layer().expires_after(BeastSocket::duration_of(
            _admitted ? REQUEST_TIMEOUT_SECONDS : REFUSAL_TIMEOUT_SECONDS));
        auto self = shared_from_this();
        _stream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
            if (ec) return self->_close();
            self->_read_request();
        });
    }

private:
    /// A response and its serializer, kept together while it is written piece by piece.
    template <class Body>
    struct Outgoing {
        http::response<Body> message;
        std::optional<http::response_serializer<Body>> serializer;
    };

    void _read_request() {
        _parser.emplace();
        _parser->header_limit(BeastSocket::MAX_REQUEST_HEAD_BYTES);
        _parser->body_limit(MAX_REQUEST_BODY_BYTES);
        auto self = shared_from_this();
        http::async_read(_stream, _buffer, *_parser, [self](beast::error_code ec, size_t) {
            if (ec == http::error::body_limit || ec == http::error::header_limit)
                return self->_answer(text(413, "request too large"));
            if (ec) return self->_close();
            // An address over its limit still gets its request read, so the refusal reaches
            // it instead of a reset.
            if (!self->_admitted)
                return self->_answer(text(429, "too many connections from this address"));
            self->_stream.next_layer().expires_never();
            self->_dispatch(self->_parser->release());
        });
    }

    void _dispatch(http::request<http::string_body> request) {
        GatewayRequest::Target target;
        const auto raw_target = request.target();
        if (!GatewayRequest::parse_target(std::string_view(raw_target.data(), raw_target.size()),
                                          target))
            return _answer(text(400, "bad request target"));
        if (target.path == "/api/rooms") {
            if (request.method() != http::verb::post) return _answer(text(405, "use POST"));
            auto self = shared_from_this();
            _core->create_room(_address,
                               [self](const GatewayAnswer& answer) { self->_answer(answer); });
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return _answer(text(405, "method not allowed"));
        if (target.path == "/ws") return _join(request, target);
        _serve_file(request, target.path);
    }

    void _serve_file(const http::request<http::string_body>& request, const std::string& path) {
        const auto header = [&](http::field field) {
            const auto value = request[field];
            return std::string_view(value.data(), value.size());
        };
        GatewayStaticFiles::Conditions conditions;
        conditions.accepts_gzip =
            GatewayStaticFiles::accepts_gzip(header(http::field::accept_encoding));
        conditions.if_none_match = header(http::field::if_none_match);
        conditions.if_modified_since = header(http::field::if_modified_since);
        const GatewayStaticFiles::Reply file = _core->static_files.find(path, conditions);
        const bool head = request.method() == http::verb::head;
        if (file.status != 200 && file.status != 304) {
            GatewayAnswer refusal = text(file.status, file.error);
            if (head) refusal.body.clear();
            return _answer(refusal);
        }
        if (file.status == 304 || head) {
            auto out = std::make_shared<Outgoing<http::empty_body>>();
            _describe(out->message, file);
            if (file.status == 200) out->message.content_length(file.size);
            return _send(out);
        }
        if (file.gzipped) {
            auto out = std::make_shared<Outgoing<http::span_body<const char>>>();
            _describe(out->message, file);
            out->message.body() = {file.gzipped->data(), file.gzipped->size()};
            out->message.prepare_payload();
            // The copy is shared by every request that sends it; this one keeps it alive.
            return _send(out, file.gzipped);
        }
        auto out = std::make_shared<Outgoing<http::file_body>>();
        beast::error_code ec;
        out->message.body().open(file.path.c_str(), beast::file_mode::scan, ec);
        if (ec) return _answer(text(404, "not found"));
        _describe(out->message, file);
        out->message.prepare_payload();
        _send(out);
    }

    /// A file's headers; a browser keeps the file and asks whether it changed on each load.
    template <class Body>
    void _describe(http::response<Body>& message, const GatewayStaticFiles::Reply& file) {
        message.result(file.status);
        message.version(11);
        message.set(http::field::content_type, file.content_type);
        message.set(http::field::etag, file.etag);
        message.set(http::field::last_modified, file.last_modified);
        message.set(http::field::cache_control, "no-cache");
        message.set(http::field::vary, "Accept-Encoding");
        if (file.gzipped) message.set(http::field::content_encoding, "gzip");
        message.set(http::field::connection, "close");
    }

    // Only a room that is up is joined, and a code that finds none counts against its source
    // (GatewayCodeThrottle). Every check that does not depend on the code comes first, so
    // whether a room exists shows in nothing but the look-up's own answer. Seats are the
    // room's to count: a connection that has not logged in yet keeps nobody out here.
    void _join(http::request<http::string_body>& request, const GatewayRequest::Target& target) {
        const std::string* version = target.value("v");
        const std::string wanted = std::to_string(_core->settings.protocol_version);
        if (!version || *version != wanted)
            return _answer(
                text(400, "unsupported protocol version (this server speaks v=" + wanted + ")"));
        const std::string* code = target.value("code");
        if (!code || !GatewayRequest::is_room_code(*code))
            return _answer(text(400, "missing or malformed room code"));
        if (!beast::websocket::is_upgrade(request))
            return _answer(text(400, "expected a WebSocket upgrade"));
        const std::string source = GatewayCodeThrottle::source_of(_address);
        const double now = _core->now();
        GatewayCodeThrottle& throttle = _core->code_throttle;
        if (!throttle.may_look_up(source, now)) {
            const long wait = std::lround(std::ceil(throttle.wait_for(source, now)));
            return _answer(text(
                429, "too many room codes tried, try again in " + std::to_string(wait) + " s"));
        }
        const auto room = _core->find_room(*code);
        if (!room || room->phase != GatewayRoom::Phase::READY) {
            throttle.missed(source, now);
            return _answer(text(404, "no room " + *code));
        }
        // The room counts waiting logins per player address; behind the gateway it sees only
        // loopback, so the address is passed on (whatever the client put there is replaced).
        request.target("/ws?code=" + *code + "&v=" + wanted + "&" + SOURCE_QUERY_KEY + "=" +
                       source);

        std::ostringstream head;
        head << request;
        const auto extra = _buffer.data();
        std::string bytes = head.str();
        bytes.append(static_cast<const char*>(extra.data()), extra.size());
        // The tunnel takes over the connection and this session's place in the address count.
        _admitted = false;
        auto tunnel = std::make_shared<GatewayTunnel>(_core, room, std::move(_stream), _address);
        tunnel->start(std::move(bytes));
    }

    void _answer(const GatewayAnswer& answer) {
        auto out = std::make_shared<Outgoing<http::string_body>>();
        http::response<http::string_body>& response = out->message;
        response.result(answer.status);
        response.version(11);
        response.set(http::field::content_type, answer.content_type);
        response.set(http::field::connection, "close");
        response.set(http::field::cache_control, "no-store");
        response.body() = answer.body;
        response.prepare_payload();
        _send(out);
    }

    /// Writes `out` a piece at a time, so a file is read from disk only as fast as the reader
    /// takes it and the gateway holds one piece per answer, whatever its readers do.
    template <class Body>
    void _send(std::shared_ptr<Outgoing<Body>> out, std::shared_ptr<const void> keep = nullptr) {
        if (!out->serializer) out->serializer.emplace(out->message);
        _stream.next_layer().expires_after(BeastSocket::duration_of(SEND_IDLE_TIMEOUT_SECONDS));
        auto self = shared_from_this();
        http::async_write_some(_stream, *out->serializer,
                               [self, out, keep](beast::error_code ec, size_t) {
                                   if (ec || out->serializer->is_done()) return self->_close();
                                   self->_send(out, keep);
                               });
    }

    void _close() {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _stream.next_layer().close();
    }

    std::shared_ptr<GatewayCore> _core;
    BeastStream _stream;
    std::string _address;
    bool _admitted;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
};

}  // namespace

void GatewayCore::accept_next() {
    auto self = shared_from_this();
    acceptor.async_accept([self](boost::system::error_code ec, tcp::socket socket) {
        if (!self->listening) return;
        if (ec == asio::error::no_descriptors ||
            ec == boost::system::errc::too_many_files_open_in_system ||
            ec == asio::error::no_buffer_space || ec == asio::error::no_memory)
            return self->shed_and_pause();
        if (!ec) {
            boost::system::error_code endpoint_ec;
            const auto remote = socket.remote_endpoint(endpoint_ec);
            const std::string address = endpoint_ec ? "" : remote.address().to_string();
            const bool admitted = self->admit(address);
            std::make_shared<GatewaySession>(self, std::move(socket), address, admitted)->start();
        }
        self->accept_next();
    });
}

void GatewayCore::shed_and_pause() {
    static const std::string busy_body = "the gateway is busy, try again shortly\n";
    static const std::string busy =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
        "Retry-After: 1\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
        std::to_string(busy_body.size()) + "\r\n\r\n" + busy_body;
    // Accepting again at once would fail again at once, round after round: the connections
    // that wait are told to come back instead of being left to time out, with the spare
    // descriptor as the one each is accepted on in turn, and accepting resumes after a pause
    // in which the open connections are served.
    if (spare_descriptor >= 0) ::close(spare_descriptor);
    boost::system::error_code ignored;
    acceptor.non_blocking(true, ignored);
    int refused = 0;
    while (refused < MAX_REFUSED_PER_PAUSE) {
        const int fd =
            ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        ++refused;
        // A short answer fits an empty socket buffer; the request is read off before closing,
        // since closing over unread bytes resets the connection and can lose the answer.
        if (::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL) >= 0) ::shutdown(fd, SHUT_WR);
        char discard[4096];
        while (::recv(fd, discard, sizeof discard, 0) > 0) {
        }
        ::close(fd);
    }
    spare_descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (now() - last_shed_log >= 5.0) {
        last_shed_log = now();
        Log::warning("Gateway: out of file descriptors; %d waiting connection(s) told to retry",
                     refused);
    }
    accept_pause.expires_after(BeastSocket::duration_of(ACCEPT_PAUSE_SECONDS));
    auto self = shared_from_this();
    accept_pause.async_wait([self](boost::system::error_code ec) {
        if (ec || !self->listening) return;
        self->accept_next();
    });
}

}  // namespace tarvik
