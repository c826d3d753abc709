// BeastWriteGather: the write side of a BeastStream. While it gathers, every write made through
// the stream is kept in order and reported done, and when the gathering ends all of it goes to
// the system as one write, so the WebSocket frames of a tick leave in one system call. The
// frames themselves are still Beast's: only whole writes are kept, in the order Beast made them,
// so nothing of ours can come between the bytes of a frame (a pong, a close) Beast writes.
#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tarvik {

class BeastWriteGather : public std::enable_shared_from_this<BeastWriteGather> {
public:
    using Tcp = boost::beast::tcp_stream;
    using Tls = boost::beast::ssl_stream<Tcp>;

    /// Writes to `tls` when given, else to `plain`; both are owned by the stream, which calls
    /// detach() before they go.
    BeastWriteGather(Tcp* plain, Tls* tls);

    /// One write of the stream's: kept while gathering, made at once when nothing is in
    /// flight, else made once the write in flight (a gathered one) has ended.
    template <class Buffers, class Handler>
    void write_some(const Buffers& buffers, Handler&& handler);

    /// Writes whole frames of the caller's, `head` then `body`, in their place among the
    /// stream's writes: kept while gathering, else made at once. False, with nothing written,
    /// where they cannot go now: a write in flight, or TLS (whose records only the TLS stream
    /// can make).
    bool write_whole(const uint8_t* head, size_t head_size, const uint8_t* body, size_t body_size);
    /// From here on, writes are kept instead of made.
    void gather();
    /// Ends the gathering: what was kept goes out as one write (after the one in flight).
    void send_gathered();
    /// Bytes reported written that the system has not taken yet.
    size_t unsent_bytes() const { return _kept.size() + (_sending.size() - _offset); }
    /// A write is with the system and has not ended.
    bool write_in_flight() const { return _busy; }
    /// Writes handed to the system so far.
    uint64_t system_writes() const { return _system_writes; }
    /// The stream is going: a write still in flight ends without touching it.
    void detach();

private:
    /// A write that came while a gathered one was in flight: made, or failed, once it ends.
    struct Waiting {
        virtual ~Waiting() = default;
        virtual void resume(BeastWriteGather& gather, const boost::beast::error_code& failure) = 0;
    };
    template <class Buffers, class Handler>
    struct WaitingWrite;

    template <class Handler>
    void _complete(Handler&& handler, const boost::beast::error_code& ec, size_t size);
    template <class Buffers, class Handler>
    void _write_now(const Buffers& buffers, Handler&& handler);
    void _flush();
    void _flush_more();
    /// After a system write ends: what was kept or what waits goes next.
    void _next();

    Tcp* _plain;
    Tls* _tls;
    Tcp::executor_type _executor;
    bool _gathering = false;
    /// A system write is in flight: nothing else may touch the socket's write side.
    bool _busy = false;
    bool _detached = false;
    /// A gathered write failed: the bytes reported written are lost, so every later write
    /// fails with the same error instead of going out with a hole before it.
    boost::beast::error_code _failure;
    std::vector<uint8_t> _kept;
    std::vector<uint8_t> _sending;
    size_t _offset = 0;
    std::unique_ptr<Waiting> _waiting;
    uint64_t _system_writes = 0;
};

template <class Buffers, class Handler>
struct BeastWriteGather::WaitingWrite final : Waiting {
    WaitingWrite(const Buffers& to_write, Handler&& when_done)
        : buffers(to_write), handler(std::move(when_done)) {}
    void resume(BeastWriteGather& gather, const boost::beast::error_code& failure) override {
        if (failure) return gather._complete(std::move(handler), failure, 0);
        gather.write_some(buffers, std::move(handler));
    }
    Buffers buffers;
    Handler handler;
};

template <class Handler>
void BeastWriteGather::_complete(Handler&& handler, const boost::beast::error_code& ec,
                                 size_t size) {
    // Never from within the call that started the write: the caller's state is not ready for it.
    boost::asio::post(_executor,
                      boost::beast::bind_front_handler(std::forward<Handler>(handler), ec, size));
}

template <class Buffers, class Handler>
void BeastWriteGather::write_some(const Buffers& buffers, Handler&& handler) {
    if (_failure || _detached) {
        const boost::beast::error_code ec =
            _failure ? _failure : boost::asio::error::operation_aborted;
        return _complete(std::forward<Handler>(handler), ec, 0);
    }
    if (_busy) {
        // Beast makes one write at a time, so only a gathered write can be in flight here.
        _waiting = std::make_unique<WaitingWrite<Buffers, std::decay_t<Handler>>>(
            buffers, std::forward<Handler>(handler));
        return;
    }
    if (!_gathering) return _write_now(buffers, std::forward<Handler>(handler));
    const size_t size = boost::asio::buffer_size(buffers);
    const size_t start = _kept.size();
    _kept.resize(start + size);
    boost::asio::buffer_copy(boost::asio::buffer(_kept.data() + start, size), buffers);
    _complete(std::forward<Handler>(handler), {}, size);
}

template <class Buffers, class Handler>
void BeastWriteGather::_write_now(const Buffers& buffers, Handler&& handler) {
    _busy = true;
    ++_system_writes;
    auto done = [self = shared_from_this(), handler = std::forward<Handler>(handler)](
                    const boost::beast::error_code& ec, size_t size) mutable {
        self->_busy = false;
        handler(ec, size);
        self->_next();
    };
    if (_tls) return _tls->async_write_some(buffers, std::move(done));
    _plain->async_write_some(buffers, std::move(done));
}

}  // namespace tarvik
