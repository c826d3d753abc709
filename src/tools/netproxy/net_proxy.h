// NetProxy: a delaying TCP proxy for latency tests of online co-op. Each client it accepts gets
// its own connection to the target, and the bytes of both directions pass unchanged, each
// chunk held as a DelayLine says. When one side closes, the close follows the bytes ahead of
// it and then both sides are closed. A blackout holds everything for a while; a stall stops
// reading the target for a while. It runs on the transport's polled io_context, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/netproxy/delay_line.h"

namespace tarvik {

class NetProxyCore;

struct NetProxySettings {
    std::string listen_address = "127.0.0.1";
    /// 0 picks a free port (port() tells which).
    int listen_port = 0;
    std::string target_address = "127.0.0.1";
    int target_port = 0;
    LinkShape link;
    uint64_t seed = 1;
    /// Bytes held for one direction of one connection; past it that side is not read until
    /// the queue drains, so a slow reader slows its peer instead of growing the proxy.
    size_t max_buffered_bytes = size_t{1} << 20;
    /// A link gone dark: from this many seconds after start(), for `blackout_ms`, every byte and
    /// every close of every connection, old or new, is held, not lost, until the blackout ends.
    /// Off while below 0.
    double blackout_at_seconds = -1.0;
    int blackout_ms = 0;
    /// A client that stops reading: from this many seconds after start(), for `stall_ms`, what
    /// the target sends is not read. The proxy's sockets toward the target keep a small receive
    /// buffer whenever this is set, so the target sees its bytes wait at once. Off while below 0.
    double stall_at_seconds = -1.0;
    int stall_ms = 0;
};

class NetProxy {
public:
    explicit NetProxy(NetProxySettings settings);
    /// Closes every connection.
    ~NetProxy();
    NetProxy(const NetProxy&) = delete;
    NetProxy& operator=(const NetProxy&) = delete;

    /// Listens; false with the reason in `error`.
    bool start(std::string* error);
    int port() const;
    /// Runs ready network work, waiting up to `max_seconds` for it.
    void poll(double max_seconds);
    /// Stops listening and closes every connection.
    void shutdown();

    /// Client connections open now.
    size_t connections() const;
    /// Bytes read and not yet written, over every connection and direction.
    size_t buffered_bytes() const;

private:
    std::shared_ptr<NetProxyCore> _core;
};

}  // namespace tarvik
