// The browser checks a page's certificates against its own store; a page cannot add to it.
#include "engine/net/net_tls.h"

namespace tarvik {

bool NetTls::trust_ca_file(const std::string& path, std::string* error) {
    if (error) *error = "the browser decides which certificates it trusts (" + path + ")";
    return false;
}

}  // namespace tarvik
