// NetConnection: an online client's socket to its room server and the login on it. It opens
// the socket, sends the login request as soon as the socket is open and reads the reply itself;
// once the server has accepted, it attaches the server to the session, which takes every
// message after the reply. It tells its owner of the reply and, once per socket, of the loss.
// Nothing runs by itself: the owner polls it once per frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "game/wire/net_login.h"

namespace tarvik {

class NetSession;
class WebSocketConnection;

class NetConnection {
public:
    /// Seconds from the socket's start within which the server must accept the login.
    static constexpr double LOGIN_TIMEOUT = 10.0;

    explicit NetConnection(NetSession* session);
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;
    ~NetConnection();

    /// Asked for the login request when the socket opens.
    std::function<NetLogin::Request()> login_request;
    /// The server's reply to the login; when it accepted, the session already has the server.
    std::function<void(const NetLogin::Reply&)> replied;
    /// The socket has closed: it failed to connect, the login failed or timed out, or the
    /// connection dropped. Heard once per socket.
    std::function<void(const WebSocketConnection&)> lost;
    /// False once the owner has ended the connection: what else arrived is left unread.
    std::function<bool()> wanted;

    /// Opens a new socket to `url` (closing any other); false, with a warning, when it cannot
    /// even start.
    bool open(const std::string& url);
    /// Closes the socket and forgets it; the session forgets the server.
    void close();
    /// Closes the socket with `reason` and lets poll() find the loss, as of any other.
    void drop(const std::string& reason);
    /// Sends the login once the socket is open, reads the reply, hands every later message to
    /// the session and notices the loss.
    void poll();

    /// Logged in, with the server attached to the session and the socket open.
    bool is_connected() const;
    /// No socket, or its socket has closed: nothing is under way.
    bool is_down() const;
    NetSession* session() const;

private:
    void _send_login();
    void _on_reply(const Bytes& payload);

    Ref<NetSession> _session;
    std::shared_ptr<WebSocketConnection> _socket;
    bool _login_sent = false;
    bool _logged_in = false;
    bool _loss_handled = false;
};

}  // namespace tarvik
