#include "engine/net/beast/beast_socket.h"

namespace tarvik {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

bool BeastSocket::listen(tcp::acceptor& acceptor, const std::string& address, int port,
                         std::string* error) {
    boost::system::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec || port < 0 || port > 65535) {
        if (error) *error = ec ? "bad address " + address : "bad port";
        return false;
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    // A restarted server takes its port back at once, without waiting out its old
    // connections' TIME_WAIT.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = ec.message();
        boost::system::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    return true;
}

void BeastSocket::send_at_once(tcp::socket& socket) {
    // A socket that cannot take the option still works, only a little later per message.
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
}

std::chrono::steady_clock::duration BeastSocket::duration_of(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds > 0.0 ? seconds : 0.0));
}

}  // namespace tarvik
