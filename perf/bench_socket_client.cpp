/*
 * Opens a loopback WebSocket and splits its use between two threads. The caller's thread connects,
 * performs the HTTP upgrade and sends frames, while a reader thread, started only once the upgrade
 * succeeds, cuts the incoming bytes into frames and joins fragments into messages. Messages whose
 * first byte was asked for pass to the caller through a list under a mutex; the partly built
 * message belongs to the reader alone.
 */
#include "bench_socket_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarvik {

namespace {

// A stream socket may accept only part of the data, so this loops until all is handed over.
// MSG_NOSIGNAL turns a closed peer into a false return instead of a SIGPIPE that would end the
// process.
bool write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Splits the seconds into whole and microsecond parts: 2.5 gives tv_sec 2 and tv_usec 500000. Zero
// means recv waits without limit.
void set_receive_timeout(int fd, double seconds) {
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(seconds);
    limit.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(limit.tv_sec)) * 1e6);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

BenchSocketClient::~BenchSocketClient() {
    // Shutdown wakes a reader blocked in recv, so the join can finish. Closing comes last, because
    // the descriptor number could otherwise be reused while the reader still holds it.
    if (_fd >= 0) ::shutdown(_fd, SHUT_RDWR);
    if (_reader.joinable()) _reader.join();
    if (_fd >= 0) ::close(_fd);
}

bool BenchSocketClient::open(uint16_t port, const std::string& target, std::vector<uint8_t> kept,
                             double timeout_seconds, std::string* error) {
    // Set before the reader starts and not changed by it, so it is read there without the lock.
    _kept_first = std::move(kept);
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_fd < 0) return fail("no socket");
    const int on = 1;
    setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail("cannot connect");
    const std::string request = "GET " + target +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\n"
                                "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
    if (!write_all(_fd, reinterpret_cast<const uint8_t*>(request.data()), request.size()))
        return fail("cannot send the upgrade");
    set_receive_timeout(_fd, timeout_seconds);
    std::string answer;
    size_t head_end = std::string::npos;
    while (head_end == std::string::npos) {
        char chunk[1024];
        const ssize_t got = ::recv(_fd, chunk, sizeof chunk, 0);
        if (got <= 0) return fail("no answer to the upgrade");
        answer.append(chunk, static_cast<size_t>(got));
        // Searches the whole answer, since the blank line may be split between two reads.
        head_end = answer.find("\r\n\r\n");
    }
    if (answer.rfind("HTTP/1.1 101", 0) != 0)
        return fail("upgrade refused: " + answer.substr(0, answer.find("\r\n")));
    // Lifts the limit, or a quiet spell would make recv fail and end the reader.
    set_receive_timeout(_fd, 0.0);
    // Bytes after the blank line are already WebSocket frames and go to the reader as its first
    // input.
    _reader = std::thread([this, rest = answer.substr(head_end + 4)] { _read_loop(rest); });
    return true;
}

bool BenchSocketClient::send(const Bytes& message) {
    // A zero masking key leaves the payload as it is; the mask bit is what the server checks.
    Bytes frame{0x82};
    const size_t size = message.size();
    if (size < 126) {
        frame.push_back(static_cast<uint8_t>(0x80 | size));
    } else if (size <= 0xffff) {
        // Lengths are big-endian: 300 is sent as 126, 0x01, 0x2c.
        frame.insert(frame.end(),
                     {0x80 | 126, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    } else {
        frame.push_back(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.push_back(static_cast<uint8_t>(static_cast<uint64_t>(size) >> shift));
    }
    frame.insert(frame.end(), 4, 0);
    frame.insert(frame.end(), message.begin(), message.end());
    return write_all(_fd, frame.data(), frame.size());
}

std::vector<Bytes> BenchSocketClient::take_kept() {
    std::lock_guard lock(_mutex);
    return std::exchange(_kept, {});
}

void BenchSocketClient::_read_loop(std::string pending) {
    std::string buffer = std::move(pending);
    char chunk[16384];
    // Parses before receiving, as the upgrade's leftover may already hold whole frames.
    while (_take_messages(buffer)) {
        const ssize_t got = ::recv(_fd, chunk, sizeof chunk, 0);
        if (got <= 0) return;
        buffer.append(chunk, static_cast<size_t>(got));
    }
}

bool BenchSocketClient::_take_messages(std::string& buffer) {
    size_t at = 0;
    for (;;) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.data()) + at;
        const size_t left = buffer.size() - at;
        if (left < 2) break;
        if ((bytes[1] & 0x80) != 0) return false;  // a server never masks
        uint64_t size = bytes[1] & 0x7f;
        size_t head = 2;
        if (size == 126) {
            head = 4;
            if (left < head) break;
            size = (uint64_t{bytes[2]} << 8) | bytes[3];
        } else if (size == 127) {
            head = 10;
            if (left < head) break;
            size = 0;
            for (size_t i = 2; i < 10; ++i) size = (size << 8) | bytes[i];
        }
        // Each branch has checked that left covers head, so this cannot wrap, whereas head + size
        // could with a 64-bit length.
        if (left - head < size) break;
        const uint8_t opcode = bytes[0] & 0x0f;
        if (opcode == 0x8) return false;
        // Control frames may arrive between fragments, so they are stepped over without touching
        // _message.
        if (opcode < 0x8) {
            _message.insert(_message.end(), bytes + head, bytes + head + size);
            if ((bytes[0] & 0x80) != 0) {
                if (!_message.empty() && std::find(_kept_first.begin(), _kept_first.end(),
                                                   _message[0]) != _kept_first.end()) {
                    std::lock_guard lock(_mutex);
                    _kept.push_back(std::move(_message));
                }
                _message.clear();
            }
        }
        at += head + static_cast<size_t>(size);
    }
    // Erases all consumed frames at once; a partial frame stays until more bytes arrive.
    buffer.erase(0, at);
    return true;
}

}  // namespace tarvik
