// BeastTls: the TLS contexts of the desktop transport: the one every client connection shares
// (the system's CA store, plus NetTls's extra CAs) and a server's, from its certificate and key.
#pragma once

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace tarvik {

class BeastTls {
public:
    /// Verifies the server's chain; the host name is checked per connection (BeastStream).
    static boost::asio::ssl::context& client_context();
    /// A server's context from PEM files (the key unencrypted); null with the reason in `error`
    /// when they cannot be read or do not belong together.
    static std::unique_ptr<boost::asio::ssl::context> server_context(const std::string& cert_file,
                                                                     const std::string& key_file,
                                                                     std::string* error);
};

}  // namespace tarvik
