// FakeConnection: a WebSocket end with no socket behind it, for the room server's parts that only
// look at connections. The test fills its inbox, reads what was sent, closes it, or makes its
// sends fail; it keeps the expiry it was given instead of running a clock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/websocket.h"

namespace tarvik::testing {

class FakeConnection : public WebSocketConnection {
public:
    explicit FakeConnection(uint32_t peer) : _peer(peer) {}
    static std::shared_ptr<FakeConnection> make(uint32_t peer) {
        return std::make_shared<FakeConnection>(peer);
    }

    uint32_t peer_id() const override { return _peer; }
    WebSocketState state() const override { return state_now; }
    bool send(const uint8_t* data, size_t size) override {
        if (state_now != WebSocketState::OPEN || sends_fail) return false;
        sent.emplace_back(data, data + size);
        return true;
    }
    bool receive(Bytes& message) override {
        if (inbox.empty()) return false;
        message = std::move(inbox.front());
        inbox.pop_front();
        return true;
    }
    void close(const std::string& reason) override {
        if (state_now == WebSocketState::CLOSED || state_now == WebSocketState::CLOSING) return;
        _reason = reason;
        state_now = WebSocketState::CLOSED;
        ++closes;
    }
    const std::string& close_reason() const override { return _reason; }
    int refusal_status() const override { return 0; }
    void expire_after(double seconds, const std::string& reason) override {
        expiry_seconds = seconds;
        expiry_reason = reason;
    }
    void cancel_expiry() override { expiry_seconds = -1.0; }
    size_t queued_out_bytes() const override { return queued_out; }
    uint64_t bytes_sent() const override { return 0; }
    uint64_t bytes_received() const override { return 0; }
    const std::string& remote_address() const override { return address; }
    const std::string& request_target() const override { return target; }

    /// The peer going away by itself.
    void drop_by_peer() { state_now = WebSocketState::CLOSED; }

    WebSocketState state_now = WebSocketState::OPEN;
    std::deque<Bytes> inbox;
    std::vector<Bytes> sent;
    bool sends_fail = false;
    int closes = 0;
    /// -1: no expiry set, or cancelled.
    double expiry_seconds = -1.0;
    std::string expiry_reason;
    size_t queued_out = 0;
    std::string address;
    std::string target;

private:
    uint32_t _peer;
    std::string _reason;
};

}  // namespace tarvik::testing
