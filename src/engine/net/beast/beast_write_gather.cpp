#include "engine/net/beast/beast_write_gather.h"

#if __has_include(<sys/socket.h>)
#include <sys/socket.h>
#endif

namespace tarvik {

BeastWriteGather::BeastWriteGather(Tcp* plain, Tls* tls)
    : _plain(plain), _tls(tls), _executor(tls ? tls->get_executor() : plain->get_executor()) {}

bool BeastWriteGather::write_whole(const uint8_t* head, size_t head_size, const uint8_t* body,
                                   size_t body_size) {
    if (_busy || _failure || _detached || _tls) return false;
    _kept.insert(_kept.end(), head, head + head_size);
    _kept.insert(_kept.end(), body, body + body_size);
    if (!_gathering) _flush();
    return true;
}

void BeastWriteGather::gather() {
    _gathering = true;
}

void BeastWriteGather::send_gathered() {
    _gathering = false;
    _next();
}

void BeastWriteGather::detach() {
    _detached = true;
    _gathering = false;
    _kept.clear();
    // What waits is ended by the write in flight, which the closing socket cancels.
    if (!_busy) _next();
}

void BeastWriteGather::_next() {
    if (_busy) return;
    if (!_detached && !_gathering && !_kept.empty()) return _flush();
    if (!_waiting) return;
    std::unique_ptr<Waiting> waiting = std::move(_waiting);
    waiting->resume(*this,
                    _detached && !_failure ? boost::asio::error::operation_aborted : _failure);
}

void BeastWriteGather::_flush() {
    _sending.swap(_kept);
    _kept.clear();
    _offset = 0;
#if defined(MSG_DONTWAIT) && defined(MSG_NOSIGNAL)
    // A plain socket takes the bytes at once as a rule: written here, they are sent before the
    // caller goes on, and no handler has to run for them. What it cannot take yet, or an
    // error, is left to the asynchronous write, which reports it as every other write does.
    if (!_tls && _plain->socket().is_open()) {
        ++_system_writes;
        const ssize_t sent = ::send(_plain->socket().native_handle(), _sending.data(),
                                    _sending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) _offset = static_cast<size_t>(sent);
        if (_offset == _sending.size()) {
            _sending.clear();
            _offset = 0;
            return _next();
        }
    }
#endif
    _flush_more();
}

void BeastWriteGather::_flush_more() {
    _busy = true;
    ++_system_writes;
    auto done = [self = shared_from_this()](const boost::beast::error_code& ec, size_t size) {
        self->_busy = false;
        self->_offset += size;
        if (!ec && !self->_detached && self->_offset < self->_sending.size()) {
            return self->_flush_more();
        }
        if (ec || self->_offset < self->_sending.size()) {
            self->_failure = ec ? ec : boost::asio::error::operation_aborted;
        }
        self->_sending.clear();
        self->_offset = 0;
        self->_next();
    };
    const auto rest = boost::asio::buffer(_sending.data() + _offset, _sending.size() - _offset);
    if (_tls) return _tls->async_write_some(rest, std::move(done));
    _plain->async_write_some(rest, std::move(done));
}

}  // namespace tarvik
