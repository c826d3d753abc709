// A WebSocket client for benchmarks that reads on a thread of its own, over a plain blocking
// socket: the CPU time of the thread that runs the room then holds the room's work alone, as it
// does in a room server whose players are other machines.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/variant.h"

namespace tarvik {

class BenchSocketClient {
public:
    BenchSocketClient() = default;
    BenchSocketClient(const BenchSocketClient&) = delete;
    BenchSocketClient& operator=(const BenchSocketClient&) = delete;
    /// Closes the socket and joins the reading thread.
    ~BenchSocketClient();

    /// Connects to 127.0.0.1:`port`, upgrades `target` to a WebSocket and starts reading;
    /// the messages whose first byte is one of `kept` are kept for take_kept(), the others
    /// only counted. Blocks for at most `timeout_seconds`; the reason on failure.
    bool open(uint16_t port, const std::string& target, std::vector<uint8_t> kept,
              double timeout_seconds, std::string* error);
    /// Sends one binary message (masked, as a client must). Blocking.
    bool send(const Bytes& message);
    /// The kept messages received since the last call.
    std::vector<Bytes> take_kept();

private:
    void _read_loop(std::string pending);
    // Takes whole messages from the front of `buffer`; false once the stream is unusable.
    bool _take_messages(std::string& buffer);

    int _fd = -1;
    std::thread _reader;
    std::vector<uint8_t> _kept_first;
    std::mutex _mutex;
    std::vector<Bytes> _kept;
    Bytes _message;
};

}  // namespace tarvik
