/*
 * Sets up a connection as either a plain TCP stream or a TLS stream over TCP, and handles what
 * differs between the two. One of _plain and _tls is set for the stream's life, and the write
 * gatherer gets raw pointers to both, one of them null. A client calls expect_host() before the
 * handshake and describe_failure() after one that failed.
 */
#include "engine/net/beast/beast_stream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <boost/asio/ssl/error.hpp>

namespace tarvik {

namespace asio = boost::asio;
namespace beast = boost::beast;

BeastStream::BeastStream(asio::ip::tcp::socket socket, asio::ssl::context* tls) {
    if (tls) {
        _tls = std::make_unique<Tls>(std::move(socket), *tls);
    } else {
        _plain = std::make_unique<Tcp>(std::move(socket));
    }
    // The layers live on the heap, so these raw pointers stay valid when the BeastStream itself is
    // moved.
    _writes = std::make_shared<BeastWriteGather>(_plain.get(), _tls.get());
}

BeastStream::BeastStream(asio::io_context& io, asio::ssl::context* tls) {
    if (tls) {
        _tls = std::make_unique<Tls>(io, *tls);
    } else {
        _plain = std::make_unique<Tcp>(io);
    }
    _writes = std::make_shared<BeastWriteGather>(_plain.get(), _tls.get());
}

BeastStream::~BeastStream() {
    // A moved-from stream owns nothing.
    if (_writes) _writes->detach();
}

bool BeastStream::expect_host(const std::string& host, beast::error_code& ec) {
    if (!_tls) return true;
    // A bracketed IPv6 address is matched without its brackets; an IP address is checked
    // against the certificate's IP entries and, being no name, is not sent as SNI.
    std::string name = host;
    // "[::1]" has 5 characters and becomes the 3 in "::1".
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    beast::error_code not_ip;
    // Used only as a test: an error means that the host is a name.
    asio::ip::make_address(name, not_ip);
    SSL* ssl = _tls->native_handle();
    // OpenSSL checks the name itself, so a mismatch is reported as one.
    const bool named = not_ip
                           ? SSL_set_tlsext_host_name(ssl, name.c_str()) == 1 &&
                                 SSL_set1_host(ssl, name.c_str()) == 1
                           : X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name.c_str()) == 1;
    if (!named) {
        ec =
            beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category());
        return false;
    }
    // Without verify_peer a client handshake would go on despite a failed check.
    _tls->set_verify_mode(asio::ssl::verify_peer, ec);
    return !ec;
}

std::string BeastStream::describe_failure(const beast::error_code& ec) {
    if (_tls) {
        // Asked first, because a rejected certificate otherwise shows up only as a general
        // handshake error.
        const long verdict = SSL_get_verify_result(_tls->native_handle());
        if (verdict != X509_V_OK)
            return std::string("the server's certificate is not trusted: ") +
                   X509_verify_cert_error_string(verdict);
        if (ec.category() == asio::error::get_ssl_category() ||
            ec == asio::ssl::error::stream_truncated)
            return "TLS handshake failed: " + ec.message();
    }
    return ec.message();
}

// Beast's WebSocket stream finds this overload by argument-dependent lookup, so it has to stay in
// the namespace of BeastStream.
void teardown(beast::role_type role, BeastStream& stream, beast::error_code& ec) {
    if (stream.tls()) {
        beast::teardown(role, *stream.tls(), ec);
    } else {
        beast::websocket::teardown(role, stream.socket(), ec);
    }
}

}  // namespace tarvik
