// SessionWebSocketConnection: the WebSocketConnection the game holds over one backend's session
// (Boost.Beast on the desktop, the browser's WebSocket on the web). It forwards every call and
// closes the session when released; the session lives on until its own callbacks are done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/net/websocket.h"

namespace tarvik {

// Session is bound at compile time and needs no base class, only members with matching names. Two
// of them are optional, send_owned() and system_writes(), and have a fallback here when a backend
// lacks them.
template <class Session>
class SessionWebSocketConnection final : public WebSocketConnection {
public:
    // The session must not be null: every call, the destructor's included, dereferences it
    // unchecked.
    explicit SessionWebSocketConnection(std::shared_ptr<Session> session)
        : _session(std::move(session)) {}
    // Closing comes before the pointer is dropped, because dropping it gives up only this owner's
    // share and would not by itself close a session that its callbacks still hold.
    ~SessionWebSocketConnection() override { _session->close("connection released"); }

    uint32_t peer_id() const override { return _session->peer_id(); }
    WebSocketState state() const override { return _session->state(); }
    bool send(const uint8_t* data, size_t size) override { return _session->send(data, size); }
    bool send_owned(Bytes&& message) override {
        // Chosen while compiling, so a Session without send_owned() still builds. The fallback
        // passes pointer and size and leaves the caller's buffer unmoved.
        if constexpr (requires(Session & s, Bytes && m) { s.send_owned(std::move(m)); }) {
            return _session->send_owned(std::move(message));
        } else {
            return _session->send(message.data(), message.size());
        }
    }
    bool receive(Bytes& message) override { return _session->receive(message); }
    void hold_sends() override { _session->hold_sends(); }
    void release_sends() override { _session->release_sends(); }
    void close(const std::string& reason) override { _session->close(reason); }
    // The reference is handed straight through, so Session must return one to a string it keeps,
    // not a temporary.
    const std::string& close_reason() const override { return _session->close_reason(); }
    int refusal_status() const override { return _session->refusal_status(); }
    void expire_after(double seconds, const std::string& reason) override {
        _session->expire_after(seconds, reason);
    }
    void cancel_expiry() override { _session->cancel_expiry(); }
    size_t queued_out_bytes() const override { return _session->queued_out_bytes(); }
    size_t backlog_bytes() const override { return _session->backlog_bytes(); }
    uint64_t bytes_sent() const override { return _session->bytes_sent(); }
    uint64_t bytes_received() const override { return _session->bytes_received(); }
    uint64_t system_writes() const override {
        if constexpr (requires(const Session& s) { s.system_writes(); }) {
            return _session->system_writes();
        } else {
            // Zero here means the backend does not count its writes, which a caller cannot tell
            // from none made yet.
            return 0;
        }
    }
    const std::string& remote_address() const override { return _session->remote_address(); }
    const std::string& request_target() const override { return _session->request_target(); }

private:
    std::shared_ptr<Session> _session;
};

}  // namespace tarvik
