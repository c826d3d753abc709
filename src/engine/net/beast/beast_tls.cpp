/*
 * Builds the OpenSSL contexts that TLS streams are made from. Clients share one context, created
 * on first use and kept for the life of the process, while each call for a server builds a new one
 * owned by the caller. Both take the same protocol options, and extra CAs go into the shared
 * client context alone.
 */
#include "engine/net/beast/beast_tls.h"

#include "engine/net/net_tls.h"

namespace tarvik {

namespace ssl = boost::asio::ssl;

namespace {

// TLS 1.2 and later only; the older versions are broken and no current peer needs them.
constexpr long PROTOCOL_OPTIONS = ssl::context::default_workarounds | ssl::context::no_sslv2 |
                                  ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                                  ssl::context::no_tlsv1_1;

// Returns false so that a caller can report and return in one statement; those that return a
// pointer follow it with a comma and nullptr.
bool failed(std::string* error, const std::string& what, const boost::system::error_code& ec) {
    if (error) *error = what + ": " + ec.message();
    return false;
}

}  // namespace

ssl::context& BeastTls::client_context() {
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static ssl::context context = [] {
        ssl::context made(ssl::context::tls_client);
        made.set_options(PROTOCOL_OPTIONS);
        boost::system::error_code ec;
        // Without a CA store nothing but the extra CAs is trusted, which is the safe side.
        made.set_default_verify_paths(ec);
        made.set_verify_mode(ssl::verify_peer, ec);
        return made;
    }();
    return context;
}

std::unique_ptr<ssl::context> BeastTls::server_context(const std::string& cert_file,
                                                       const std::string& key_file,
                                                       std::string* error) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    boost::system::error_code ec;
    context->set_options(PROTOCOL_OPTIONS | ssl::context::single_dh_use, ec);
    // The file holds the server's own certificate first, then any intermediate ones.
    context->use_certificate_chain_file(cert_file, ec);
    if (ec) return failed(error, "certificate " + cert_file, ec), nullptr;
    context->use_private_key_file(key_file, ssl::context::pem, ec);
    if (ec) return failed(error, "key " + key_file, ec), nullptr;
    // Refuses a mismatched pair at set-up instead of leaving it to surface in a client's
    // handshake.
    if (SSL_CTX_check_private_key(context->native_handle()) != 1) {
        if (error) *error = "key " + key_file + " does not belong to certificate " + cert_file;
        return nullptr;
    }
    return context;
}

bool NetTls::trust_ca_file(const std::string& path, std::string* error) {
    boost::system::error_code ec;
    // Adds to the CAs already loaded and replaces none. Load the file before connecting to a
    // server that depends on it.
    BeastTls::client_context().load_verify_file(path, ec);
    if (ec) return failed(error, path, ec);
    return true;
}

}  // namespace tarvik
