#include "tools/netproxy/net_proxy.h"

#include <algorithm>
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/beast/net_reactor.h"
#include "engine/net/net_poll.h"

namespace tarvik {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr size_t READ_CHUNK_BYTES = 16384;
/// After a failed accept (out of descriptors, say), so the loop does not spin on it.
constexpr auto ACCEPT_RETRY_DELAY = std::chrono::milliseconds(100);

int64_t now_usec() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::chrono::steady_clock::time_point time_at(int64_t usec) {
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::microseconds(usec)));
}

/// In stall mode the proxy's sockets toward the target take as little as the kernel allows
/// (it rounds this up to its minimum), and each read from the target is small, so that the
/// target feels a stall at once, as with a client that stops reading and buffers nothing.
constexpr int STALL_RECEIVE_BUFFER_BYTES = 1;
constexpr size_t STALL_READ_CHUNK_BYTES = 1024;

/// A span of the steady clock, in microseconds; empty when off.
struct Span {
    int64_t from = 0;
    int64_t until = 0;
    bool covers(int64_t usec) const { return usec >= from && usec < until; }
    static Span after_start(int64_t start_usec, double at_seconds, int ms) {
        if (at_seconds < 0.0 || ms <= 0) return {};
        const int64_t from = start_usec + static_cast<int64_t>(at_seconds * 1e6);
        return {from, from + int64_t{ms} * 1000};
    }
};

/// What one read brought, or (`end`) that the side closed, which travels the link too.
struct Chunk {
    int64_t release_usec = 0;
    std::string bytes;
    bool end = false;
};

}  // namespace

/// One client, its connection to the target, and a queue of held chunks per direction.
class NetProxyConnection : public std::enable_shared_from_this<NetProxyConnection> {
public:
    NetProxyConnection(const NetProxySettings& settings, uint64_t index, tcp::socket client,
                       Span blackout, Span stall)
        : _max_buffered_bytes(settings.max_buffered_bytes),
          _blackout(blackout),
          _stall(stall),
          _small_target_buffer(settings.stall_at_seconds >= 0.0),
          _client(std::move(client)),
          _target(_client.get_executor()),
          _up(_client, _target, DelayLine(settings.link, settings.seed, index * 2)),
          _down(_target, _client, DelayLine(settings.link, settings.seed, index * 2 + 1)) {}

    void start(const tcp::endpoint& target) {
        if (_small_target_buffer) {
            // Set before the connection, so the window it offers the target stays small.
            error_code ignored;
            _target.open(target.protocol(), ignored);
            _target.set_option(tcp::socket::receive_buffer_size(STALL_RECEIVE_BUFFER_BYTES),
                               ignored);
        }
        auto self = shared_from_this();
        _target.async_connect(target, [self, target](error_code ec) {
            if (self->_closed) return;
            if (ec) {
                Log::warning("NetProxy: cannot connect to %s:%d: %s",
                             target.address().to_string().c_str(), target.port(),
                             ec.message().c_str());
                return self->close();
            }
            // The proxy's own coalescing would add delays the test did not ask for.
            error_code ignored;
            self->_client.set_option(tcp::no_delay(true), ignored);
            self->_target.set_option(tcp::no_delay(true), ignored);
            self->_read(self->_up);
            self->_read(self->_down);
        });
    }

    void close() {
        if (_closed) return;
        _closed = true;
        error_code ignored;
        _up.timer.cancel();
        _down.timer.cancel();
        _client.shutdown(tcp::socket::shutdown_both, ignored);
        _target.shutdown(tcp::socket::shutdown_both, ignored);
        _client.close(ignored);
        _target.close(ignored);
    }

    /// The stall is over: reads from the target start again.
    void resume() { _read(_down); }

    bool is_open() const { return !_closed; }
    size_t buffered_bytes() const { return _up.queued_bytes + _down.queued_bytes; }

private:
    struct Direction {
        Direction(tcp::socket& from_, tcp::socket& to_, DelayLine line_)
            : from(from_), to(to_), line(line_), timer(from_.get_executor()) {}

        tcp::socket& from;
        tcp::socket& to;
        DelayLine line;
        asio::steady_timer timer;
        std::deque<Chunk> queue;
        size_t queued_bytes = 0;
        bool reading = false;
        /// Writing the front chunk, or waiting for its release.
        bool sending = false;
        bool ended = false;
        std::array<char, READ_CHUNK_BYTES> buffer{};
    };

    void _read(Direction& d) {
        if (_closed || d.reading || d.ended || d.queued_bytes >= _max_buffered_bytes) return;
        if (&d == &_down && _stall.covers(now_usec())) return;
        d.reading = true;
        size_t room = std::min(d.buffer.size(), _max_buffered_bytes - d.queued_bytes);
        if (&d == &_down && _small_target_buffer) room = std::min(room, STALL_READ_CHUNK_BYTES);
        auto self = shared_from_this();
        d.from.async_read_some(
            asio::buffer(d.buffer.data(), room), [self, &d](error_code ec, size_t size) {
                d.reading = false;
                if (self->_closed) return;
                Chunk chunk;
                const int64_t now = now_usec();
                chunk.release_usec = d.line.release_at(now);
                if (self->_blackout.covers(now))
                    chunk.release_usec = std::max(chunk.release_usec, self->_blackout.until);
                if (ec) {
                    chunk.end = true;
                    d.ended = true;
                } else {
                    chunk.bytes.assign(d.buffer.data(), size);
                    d.queued_bytes += size;
                }
                d.queue.push_back(std::move(chunk));
                self->_send(d);
                self->_read(d);
            });
    }

    void _send(Direction& d) {
        if (_closed || d.sending || d.queue.empty()) return;
        const Chunk& front = d.queue.front();
        auto self = shared_from_this();
        if (front.release_usec > now_usec()) {
            // Later chunks never leave earlier than this one, so waiting for the front is
            // waiting for the whole queue.
            d.sending = true;
            d.timer.expires_at(time_at(front.release_usec));
            d.timer.async_wait([self, &d](error_code) {
                d.sending = false;
                self->_send(d);
            });
            return;
        }
        if (front.end) return close();
        d.sending = true;
        asio::async_write(d.to, asio::buffer(front.bytes), [self, &d](error_code ec, size_t) {
            d.sending = false;
            if (self->_closed) return;
            if (ec) return self->close();
            d.queued_bytes -= d.queue.front().bytes.size();
            d.queue.pop_front();
            self->_read(d);
            self->_send(d);
        });
    }

    size_t _max_buffered_bytes;
    Span _blackout;
    Span _stall;
    bool _small_target_buffer;
    tcp::socket _client;
    tcp::socket _target;
    Direction _up;
    Direction _down;
    bool _closed = false;
};

class NetProxyCore : public std::enable_shared_from_this<NetProxyCore> {
public:
    explicit NetProxyCore(NetProxySettings settings_)
        : settings(std::move(settings_)),
          acceptor(NetReactor::context()),
          accept_retry(NetReactor::context()),
          blackout_timer(NetReactor::context()),
          stall_timer(NetReactor::context()) {}

    /// Says when a span begins and ends; `ended` runs at its end.
    void announce(asio::steady_timer& timer, Span span, std::string begins, std::string ends,
                  std::function<void()> ended = {}) {
        if (span.until == 0) return;
        auto self = shared_from_this();
        timer.expires_at(time_at(span.from));
        timer.async_wait([self, &timer, span, begins, ends, ended](error_code ec) {
            if (ec || !self->listening) return;
            Log::print("%s", begins.c_str());
            timer.expires_at(time_at(span.until));
            timer.async_wait([self, ends, ended](error_code end_ec) {
                if (end_ec || !self->listening) return;
                Log::print("%s", ends.c_str());
                if (ended) ended();
            });
        });
    }

    void resume_all() {
        for (const auto& weak : open)
            if (auto connection = weak.lock()) connection->resume();
    }

    void accept_next() {
        auto self = shared_from_this();
        acceptor.async_accept([self](error_code ec, tcp::socket socket) {
            if (!self->listening) return;
            if (ec) {
                Log::warning("NetProxy: cannot accept a connection: %s", ec.message().c_str());
                self->accept_retry.expires_after(ACCEPT_RETRY_DELAY);
                self->accept_retry.async_wait([self](error_code wait_ec) {
                    if (!wait_ec && self->listening) self->accept_next();
                });
                return;
            }
            std::erase_if(self->open, [](const auto& weak) { return weak.expired(); });
            auto connection = std::make_shared<NetProxyConnection>(
                self->settings, self->accepted++, std::move(socket), self->blackout, self->stall);
            self->open.push_back(connection);
            connection->start(self->target);
            self->accept_next();
        });
    }

    NetProxySettings settings;
    tcp::acceptor acceptor;
    asio::steady_timer accept_retry;
    asio::steady_timer blackout_timer;
    asio::steady_timer stall_timer;
    Span blackout;
    Span stall;
    tcp::endpoint target;
    bool listening = false;
    /// Numbers the connections, so each direction draws from a stream of its own.
    uint64_t accepted = 0;
    std::vector<std::weak_ptr<NetProxyConnection>> open;
};

NetProxy::NetProxy(NetProxySettings settings)
    : _core(std::make_shared<NetProxyCore>(std::move(settings))) {}

NetProxy::~NetProxy() {
    shutdown();
}

bool NetProxy::start(std::string* error) {
    NetProxyCore& core = *_core;
    const auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        error_code ignored;
        core.acceptor.close(ignored);
        return false;
    };
    error_code ec;
    const auto listen_address = asio::ip::make_address(core.settings.listen_address, ec);
    if (ec) return fail("bad listen address " + core.settings.listen_address);
    const auto target_address = asio::ip::make_address(core.settings.target_address, ec);
    if (ec) return fail("bad target address " + core.settings.target_address);
    core.target =
        tcp::endpoint(target_address, static_cast<unsigned short>(core.settings.target_port));
    const tcp::endpoint endpoint(listen_address,
                                 static_cast<unsigned short>(core.settings.listen_port));
    core.acceptor.open(endpoint.protocol(), ec);
    if (!ec) core.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) core.acceptor.bind(endpoint, ec);
    if (!ec) core.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail(ec.message());
    core.listening = true;
    const int64_t started = now_usec();
    core.blackout =
        Span::after_start(started, core.settings.blackout_at_seconds, core.settings.blackout_ms);
    core.stall = Span::after_start(started, core.settings.stall_at_seconds, core.settings.stall_ms);
    core.announce(core.blackout_timer, core.blackout,
                  "netproxy: blackout for " + std::to_string(core.settings.blackout_ms) + " ms",
                  "netproxy: blackout over");
    core.announce(
        core.stall_timer, core.stall,
        "netproxy: not reading the target for " + std::to_string(core.settings.stall_ms) + " ms",
        "netproxy: reading the target again", [&core] { core.resume_all(); });
    core.accept_next();
    return true;
}

int NetProxy::port() const {
    error_code ec;
    const auto endpoint = _core->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void NetProxy::poll(double max_seconds) {
    NetPoll::wait(max_seconds);
}

void NetProxy::shutdown() {
    NetProxyCore& core = *_core;
    core.listening = false;
    error_code ignored;
    core.acceptor.close(ignored);
    core.accept_retry.cancel();
    core.blackout_timer.cancel();
    core.stall_timer.cancel();
    for (const auto& weak : core.open)
        if (auto connection = weak.lock()) connection->close();
    core.open.clear();
}

size_t NetProxy::connections() const {
    size_t count = 0;
    for (const auto& weak : _core->open)
        if (auto connection = weak.lock(); connection && connection->is_open()) ++count;
    return count;
}

size_t NetProxy::buffered_bytes() const {
    size_t bytes = 0;
    for (const auto& weak : _core->open)
        if (auto connection = weak.lock(); connection && connection->is_open())
            bytes += connection->buffered_bytes();
    return bytes;
}

}  // namespace tarvik
