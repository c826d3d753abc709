// NetTls: the certificates the desktop client trusts on https:// and wss://: the system's CA
// store, and any extra CA a self-hosted gateway's certificate is signed by. In the browser the
// browser decides.
#pragma once

#include <string>

namespace tarvik {

class NetTls {
public:
    /// Trusts the CA certificates (PEM) in `path` as well, for every later connection; false
    /// with the reason in `error` when they cannot be read.
    static bool trust_ca_file(const std::string& path, std::string* error);
};

}  // namespace tarvik
