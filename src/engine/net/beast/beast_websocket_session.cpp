#include "engine/net/beast/beast_websocket_session.h"

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include "engine/net/beast/beast_socket.h"
#include "engine/net/beast/beast_tls.h"
#include "engine/net/beast/net_reactor.h"

namespace tarvik {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A close frame carries at most 123 bytes of reason.
constexpr size_t MAX_CLOSE_REASON = 123;
/// Why a peer that sent a text frame was dropped.
constexpr const char* TEXT_REFUSED = "text frames are not accepted";
/// The first byte of a frame that is a whole binary message.
constexpr uint8_t FINAL_BINARY_FRAME = 0x82;
// Characters of a refused upgrade's answer kept in the close reason.
constexpr size_t MAX_REFUSAL = 200;

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string describe_close_code(uint16_t code) {
    switch (code) {
        case websocket::close_code::normal:
            return "closed";
        case websocket::close_code::going_away:
            return "going away";
        case websocket::close_code::policy_error:
            return "policy violation";
        case websocket::close_code::too_big:
            return "message too large";
        default:
            return "closed (code " + std::to_string(code) + ")";
    }
}

}  // namespace

BeastWebSocketSession::BeastWebSocketSession(tcp::socket socket, const WebSocketLimits& limits,
                                             uint32_t peer_id,
                                             std::shared_ptr<WebSocketTotals> totals)
    : _ws(std::move(socket), nullptr),
      _limits(limits),
      _peer_id(peer_id),
      _server(true),
      _totals(std::move(totals)),
      _expiry(NetReactor::context()),
      _watch_timer(NetReactor::context()),
      _watch(limits.ping_interval_seconds, limits.silence_limit_seconds) {}

BeastWebSocketSession::BeastWebSocketSession(const WebSocketLimits& limits, bool tls)
    : _ws(NetReactor::context(), tls ? &BeastTls::client_context() : nullptr),
      _limits(limits),
      _peer_id(1),
      _server(false),
      _totals(std::make_shared<WebSocketTotals>()),
      _expiry(NetReactor::context()),
      _watch_timer(NetReactor::context()),
      _watch(limits.ping_interval_seconds, limits.silence_limit_seconds) {}

void BeastWebSocketSession::_configure() {
    // Game messages are small and due now: no waiting to coalesce them on either end.
    BeastSocket::send_at_once(beast::get_lowest_layer(_ws).socket());
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = BeastSocket::duration_of(_limits.handshake_timeout_seconds);
    // Liveness is LinkWatch's, with pings on a fixed period; Beast's idle timer would ping only
    // a peer that sends nothing at all.
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    _ws.set_option(timeouts);
    _ws.read_message_max(_limits.max_message_in_bytes);
    _ws.binary(true);
}

void BeastWebSocketSession::start_accept(Ready ready) {
    beast::error_code ec;
    const tcp::endpoint remote = beast::get_lowest_layer(_ws).socket().remote_endpoint(ec);
    if (!ec) _remote_address = remote.address().to_string();
    _upgrade.emplace();
    _upgrade->header_limit(BeastSocket::MAX_REQUEST_HEAD_BYTES);
    _upgrade->body_limit(0);
    beast::get_lowest_layer(_ws).expires_after(
        BeastSocket::duration_of(_limits.handshake_timeout_seconds));
    auto self = shared_from_this();
    http::async_read(
        beast::get_lowest_layer(_ws), _read_buffer, *_upgrade,
        [self, ready](beast::error_code read_ec, size_t) {
            if (read_ec || self->_state == WebSocketState::CLOSED) {
                self->_closed(read_ec ? read_ec : asio::error::operation_aborted);
                ready(self, false);
                return;
            }
            beast::get_lowest_layer(self->_ws).expires_never();
            self->_request = self->_upgrade->release();
            self->_upgrade.reset();
            self->_target = std::string(self->_request.target());
            if (!websocket::is_upgrade(self->_request)) {
                self->_set_reason("not a WebSocket upgrade");
                self->_closed(asio::error::operation_aborted);
                ready(self, false);
                return;
            }
            self->_configure();
            self->_ws.async_accept(self->_request, [self, ready](beast::error_code accept_ec) {
                if (accept_ec || self->_state == WebSocketState::CLOSED) {
                    self->_closed(accept_ec ? accept_ec : asio::error::operation_aborted);
                    ready(self, false);
                    return;
                }
                self->_opened();
                ready(self, true);
            });
        });
}

void BeastWebSocketSession::start_connect(const std::string& host, int port,
                                          const std::string& target, double timeout_seconds) {
    _target = target;
    _host = host + ":" + std::to_string(port);
    expire_after(timeout_seconds, "connection time-out");
    _resolver.emplace(NetReactor::context());
    auto self = shared_from_this();
    _resolver->async_resolve(
        host, std::to_string(port),
        [self](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec || self->_state != WebSocketState::CONNECTING) {
                self->_closed(ec ? ec : asio::error::operation_aborted);
                return;
            }
            beast::get_lowest_layer(self->_ws).async_connect(
                results, [self](beast::error_code connect_ec, const tcp::endpoint& endpoint) {
                    if (connect_ec || self->_state != WebSocketState::CONNECTING) {
                        self->_closed(connect_ec ? connect_ec : asio::error::operation_aborted);
                        return;
                    }
                    self->_remote_address = endpoint.address().to_string();
                    self->_configure();
                    self->_handshake();
                });
        });
}

void BeastWebSocketSession::_handshake() {
    auto self = shared_from_this();
    BeastStream& stream = _ws.next_layer();
    beast::error_code ec;
    if (!stream.expect_host(_host.substr(0, _host.rfind(':')), ec)) return _closed(ec);
    stream.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code tls_ec) {
        if (tls_ec) {
            self->_set_reason(self->_ws.next_layer().describe_failure(tls_ec));
            return self->_closed(tls_ec);
        }
        if (self->_state != WebSocketState::CONNECTING)
            return self->_closed(asio::error::operation_aborted);
        self->_ws.async_handshake(
            self->_handshake_answer, self->_host, self->_target,
            [self](beast::error_code handshake_ec) {
                if (handshake_ec == websocket::error::upgrade_declined) {
                    self->_refused(self->_handshake_answer);
                }
                if (handshake_ec || self->_state != WebSocketState::CONNECTING) {
                    self->_closed(handshake_ec ? handshake_ec : asio::error::operation_aborted);
                    return;
                }
                self->cancel_expiry();
                self->_opened();
            });
    });
}

void BeastWebSocketSession::_refused(const websocket::response_type& answer) {
    _refusal_status = static_cast<int>(answer.result_int());
    std::string reason = "refused by the server (HTTP " + std::to_string(_refusal_status) + ")";
    // The answer's first line says why; its line end or any further lines would break the
    // log line the reason ends up in.
    const std::string& body = answer.body();
    const std::string why = body.substr(0, std::min(body.find_first_of("\r\n"), MAX_REFUSAL));
    if (!why.empty()) reason += ": " + why;
    _set_reason(reason);
}

void BeastWebSocketSession::fail_now(const std::string& reason) {
    _set_reason(reason);
    _closed(asio::error::operation_aborted);
}

void BeastWebSocketSession::_opened() {
    _state = WebSocketState::OPEN;
    _read_buffer.consume(_read_buffer.size());
    // Only an answer to our ping shows the peer alive: it comes once the peer has read all we
    // sent before it, so a peer that sends but no longer reads goes silent too.
    _ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::pong) _watch.heard(seconds_now());
    });
    _watch.start(seconds_now());
    _watch_next();
    _read_next();
}

void BeastWebSocketSession::_watch_next() {
    _watch_timer.expires_after(BeastSocket::duration_of(_watch.ping_interval()));
    auto self = shared_from_this();
    _watch_timer.async_wait([self](beast::error_code ec) {
        if (ec || self->_state == WebSocketState::CLOSED) return;
        if (self->_watch.check(seconds_now()) == LinkWatch::Verdict::SILENT) {
            // A silent peer would not take a close frame either: the socket goes at once.
            self->_set_reason(self->_watch.reason());
            self->_closed(asio::error::operation_aborted);
            return;
        }
        if (self->_state == WebSocketState::OPEN && !self->_pinging) {
            self->_pinging = true;
            self->_ws.async_ping({}, [self](beast::error_code) { self->_pinging = false; });
        }
        self->_watch_next();
    });
}

size_t BeastWebSocketSession::backlog_bytes() const {
    size_t bytes = _queued_out + _ws.next_layer().unsent_bytes();
#if defined(SIOCOUTQNSD)
    // Bytes the peer has not let the kernel send: on a peer that stops reading they pile up
    // here long before our own queue grows.
    int unsent = 0;
    auto& socket = const_cast<Stream&>(_ws).next_layer().socket();
    if (_state != WebSocketState::CLOSED && socket.is_open() &&
        ::ioctl(socket.native_handle(), SIOCOUTQNSD, &unsent) == 0 && unsent > 0)
        bytes += static_cast<size_t>(unsent);
#endif
    return bytes;
}

void BeastWebSocketSession::_read_next() {
    if (_reading || _state == WebSocketState::CLOSED || _state == WebSocketState::CONNECTING)
        return;
    // Back-pressure: what the game has not taken yet bounds what the socket reads.
    if (_queued_in >= _limits.max_queued_in_bytes) return;
    _reading = true;
    auto self = shared_from_this();
    _ws.async_read(_read_buffer,
                   [self](beast::error_code ec, size_t size) { self->_on_read(ec, size); });
}

void BeastWebSocketSession::_on_read(beast::error_code ec, size_t size) {
    _reading = false;
    if (ec) {
        _closed(ec);
        return;
    }
    if (_ws.got_text()) {
        // Every message of ours is binary: a text frame comes from no peer of this game.
        _read_buffer.consume(size);
        _drop(TEXT_REFUSED);
        return;
    }
    const auto data = _read_buffer.data();
    const auto* begin = static_cast<const uint8_t*>(data.data());
    _inbox.emplace_back(begin, begin + size);
    _read_buffer.consume(size);
    _queued_in += size;
    _received += size;
    _totals->received += size;
    _read_next();
}

bool BeastWebSocketSession::send(const uint8_t* data, size_t size) {
    if (_state != WebSocketState::OPEN) return false;
    return send_owned(Bytes(data, data + size));
}

bool BeastWebSocketSession::send_owned(Bytes&& message) {
    if (_state != WebSocketState::OPEN) return false;
    const size_t size = message.size();
    if (_queued_out + size > _limits.max_queued_out_bytes) {
        _drop("output queue full");
        return false;
    }
    if (_write_framed(message)) return true;
    _outbox.push_back(std::move(message));
    _queued_out += size;
    _write_next();
    return true;
}

bool BeastWebSocketSession::_write_framed(const Bytes& message) {
    // Beast's own path whenever one of our messages is still with Beast (it could be halfway
    // through its fragments), Beast is closing, or Beast would fragment this one: the frame
    // written here must be the one Beast would have written, byte for byte. A client's frames
    // are masked with Beast's key, and this connection never enables compression.
    const size_t size = message.size();
    if (!_server || _writing || !_outbox.empty() || !_ws.is_open() ||
        (_ws.auto_fragment() && size > _ws.write_buffer_bytes())) {
        return false;
    }
    // A final binary frame; its length in 7 bits, or 126 and 16 bits, or 127 and 64 bits.
    uint8_t head[10] = {FINAL_BINARY_FRAME};
    size_t head_size = 2;
    if (size < 126) {
        head[1] = static_cast<uint8_t>(size);
    } else if (size <= 0xffff) {
        head[1] = 126;
        head[2] = static_cast<uint8_t>(size >> 8);
        head[3] = static_cast<uint8_t>(size);
        head_size = 4;
    } else {
        head[1] = 127;
        for (int i = 0; i < 8; ++i)
            head[2 + i] = static_cast<uint8_t>(uint64_t{size} >> (56 - 8 * i));
        head_size = 10;
    }
    if (!_ws.next_layer().write_whole(head, head_size, message.data(), size)) return false;
    _sent += size;
    _totals->sent += size;
    return true;
}

bool BeastWebSocketSession::receive(Bytes& message) {
    if (_inbox.empty()) return false;
    message = std::move(_inbox.front());
    _inbox.pop_front();
    _queued_in -= message.size();
    _read_next();
    return true;
}

void BeastWebSocketSession::hold_sends() {
    if (_holding || _state != WebSocketState::OPEN) return;
    _holding = true;
    _release_due = false;
    _ws.next_layer().gather();
}

void BeastWebSocketSession::release_sends() {
    if (!_holding) return;
    _release_due = true;
    _release_when_written();
}

void BeastWebSocketSession::_release_when_written() {
    // Beast takes the next message only once the one before it is written, in a later poll:
    // released before, the rest would leave in writes of their own.
    if (!_release_due || _writing || !_outbox.empty()) return;
    _end_hold();
}

void BeastWebSocketSession::_end_hold() {
    if (!_holding) return;
    _holding = false;
    _release_due = false;
    _ws.next_layer().send_gathered();
}

void BeastWebSocketSession::_write_next() {
    if (_writing || _state == WebSocketState::CLOSED) return;
    if (_outbox.empty()) {
        _release_when_written();
        if (_state == WebSocketState::CLOSING && !_close_sent) _start_close();
        return;
    }
    // The message in flight is held apart from the queue, so a drop that empties the queue
    // never frees bytes the socket is still sending.
    _writing = true;
    _in_flight = std::move(_outbox.front());
    _outbox.pop_front();
    auto self = shared_from_this();
    _ws.async_write(asio::buffer(_in_flight), [self](beast::error_code ec, size_t) {
        self->_writing = false;
        const size_t size = self->_in_flight.size();
        self->_in_flight.clear();
        if (ec) {
            self->_closed(ec);
            return;
        }
        if (self->_state == WebSocketState::CLOSED) return;
        self->_queued_out -= std::min(size, self->_queued_out);
        self->_sent += size;
        self->_totals->sent += size;
        self->_write_next();
    });
}

void BeastWebSocketSession::close(const std::string& reason) {
    if (_state == WebSocketState::CLOSED || _state == WebSocketState::CLOSING) return;
    _set_reason(reason);
    if (_state == WebSocketState::CONNECTING) {
        _closed(asio::error::operation_aborted);
        return;
    }
    _state = WebSocketState::CLOSING;
    cancel_expiry();
    _write_next();
}

void BeastWebSocketSession::_start_close() {
    // What was held was promised to the peer: it goes before the close frame, and nothing
    // releases it once the connection is closing.
    _end_hold();
    _close_sent = true;
    websocket::close_reason frame(websocket::close_code::normal);
    if (_close_reason == "output queue full") frame.code = websocket::close_code::policy_error;
    if (_close_reason == TEXT_REFUSED) frame.code = websocket::close_code::unknown_data;
    frame.reason = _close_reason.substr(0, MAX_CLOSE_REASON);
    auto self = shared_from_this();
    _ws.async_close(frame, [self](beast::error_code ec) { self->_closed(ec); });
}

void BeastWebSocketSession::_drop(const std::string& reason) {
    _set_reason(reason);
    _outbox.clear();
    _queued_out = 0;
    cancel_expiry();
    if (_writing || _ws.next_layer().write_in_flight()) {
        // A write that cannot finish means the peer is not reading: not even a close frame
        // would reach it.
        _closed(asio::error::operation_aborted);
        return;
    }
    _state = WebSocketState::CLOSING;
    _start_close();
}

void BeastWebSocketSession::_closed(beast::error_code ec) {
    if (_state == WebSocketState::CLOSED) return;
    if (ec == websocket::error::closed) {
        const auto& peer = _ws.reason();
        _set_reason(peer.reason.empty() ? describe_close_code(peer.code)
                                        : std::string(peer.reason.c_str()));
    } else if (ec == websocket::error::message_too_big) {
        _set_reason("message too large");
    } else if (ec == beast::error::timeout) {
        _set_reason("time-out");
    } else if (ec && ec != asio::error::operation_aborted) {
        _set_reason(ec.message());
    }
    _set_reason("closed");
    _state = WebSocketState::CLOSED;
    _holding = false;
    _release_due = false;
    _outbox.clear();
    _queued_out = 0;
    ++_expiry_generation;
    _expiry.cancel();
    _watch_timer.cancel();
    if (_resolver) _resolver->cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
}

void BeastWebSocketSession::_set_reason(const std::string& reason) {
    if (_close_reason.empty()) _close_reason = reason;
}

void BeastWebSocketSession::expire_after(double seconds, const std::string& reason) {
    if (_state == WebSocketState::CLOSED) return;
    const uint64_t generation = ++_expiry_generation;
    _expiry_reason = reason;
    _expiry.expires_after(BeastSocket::duration_of(seconds));
    auto self = shared_from_this();
    _expiry.async_wait([self, generation](beast::error_code ec) {
        if (ec || generation != self->_expiry_generation) return;
        self->close(self->_expiry_reason);
    });
}

void BeastWebSocketSession::cancel_expiry() {
    ++_expiry_generation;
    _expiry.cancel();
}

}  // namespace tarvik
