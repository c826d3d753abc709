// The gateway's HTTP side: one request per connection (answered, then closed), except the
// "/ws" upgrade, whose connection becomes a tunnel of raw bytes to the room's process.
#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/net/beast/beast_socket.h"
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
constexpr size_t MAX_STATIC_FILE_BYTES = 64u << 20;
constexpr size_t TUNNEL_CHUNK_BYTES = 16384;
// The query key in which the room reads the address a tunnelled player came from.
constexpr const char* SOURCE_QUERY_KEY = "from";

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
                  tcp::socket player, std::string address)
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
            BeastSocket::send_at_once(self->_player);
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

    void _pump(tcp::socket& from, tcp::socket& to, Direction& d) {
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
        _player.shutdown(tcp::socket::shutdown_both, ignored);
        _server.shutdown(tcp::socket::shutdown_both, ignored);
        _player.close(ignored);
        _server.close(ignored);
    }

    std::shared_ptr<GatewayCore> _core;
    std::shared_ptr<GatewayRoom> _room;
    tcp::socket _player;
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
          _stream(std::move(socket)),
          _address(std::move(address)),
          _admitted(admitted) {}
    ~GatewaySession() {
        if (_admitted) _core->release(_address);
    }

    void start() {
        _parser.emplace();
        _parser->header_limit(BeastSocket::MAX_REQUEST_HEAD_BYTES);
        _parser->body_limit(MAX_REQUEST_BODY_BYTES);
        _stream.expires_after(BeastSocket::duration_of(_admitted ? REQUEST_TIMEOUT_SECONDS
                                                                 : REFUSAL_TIMEOUT_SECONDS));
        auto self = shared_from_this();
        http::async_read(_stream, _buffer, *_parser, [self](beast::error_code ec, size_t) {
            if (ec == http::error::body_limit || ec == http::error::header_limit)
                return self->_answer(text(413, "request too large"));
            if (ec) return self->_close();
            // An address over its limit still gets its request read, so the refusal reaches
            // it instead of a reset.
            if (!self->_admitted)
                return self->_answer(text(429, "too many connections from this address"));
            self->_stream.expires_never();
            self->_dispatch(self->_parser->release());
        });
    }

private:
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
        GatewayAnswer answer = _core->static_answer(target.path);
        if (request.method() == http::verb::head) answer.body.clear();
        _answer(answer);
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
        auto tunnel =
            std::make_shared<GatewayTunnel>(_core, room, _stream.release_socket(), _address);
        tunnel->start(std::move(bytes));
    }

    void _answer(const GatewayAnswer& answer) {
        auto response = std::make_shared<http::response<http::string_body>>();
        response->result(answer.status);
        response->version(11);
        response->set(http::field::content_type, answer.content_type);
        response->set(http::field::connection, "close");
        response->set(http::field::cache_control, "no-store");
        response->body() = answer.body;
        response->prepare_payload();
        _stream.expires_after(std::chrono::seconds(30));
        auto self = shared_from_this();
        http::async_write(_stream, *response,
                          [self, response](beast::error_code, size_t) { self->_close(); });
    }

    void _close() {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _stream.close();
    }

    std::shared_ptr<GatewayCore> _core;
    beast::tcp_stream _stream;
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

GatewayAnswer GatewayCore::static_answer(const std::string& url_path) const {
    namespace fs = std::filesystem;
    if (settings.web_root.empty()) return text(404, "not found");
    std::string file;
    if (!GatewayRequest::static_file(settings.web_root, url_path, file))
        return text(403, "forbidden");
    // The lexical check above keeps ".." out; this one keeps links inside the root from
    // pointing out of it.
    std::error_code ec;
    const fs::path root = fs::canonical(settings.web_root, ec);
    if (ec) return text(404, "not found");
    const fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return text(404, "not found");
    const std::string root_text = root.string() + "/";
    if (real.string().compare(0, root_text.size(), root_text) != 0) return text(403, "forbidden");
    const auto size = fs::file_size(real, ec);
    if (ec || size > MAX_STATIC_FILE_BYTES) return text(404, "not found");
    std::ifstream in(real, std::ios::binary);
    std::string body(static_cast<size_t>(size), '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(size))) return text(404, "not found");
    return {200, GatewayRequest::content_type(real.string()), std::move(body)};
}

}  // namespace tarvik
