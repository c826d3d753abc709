// NetProxyOptions: the command line of tarvik-netproxy, read into its settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/netproxy/net_proxy.h"

namespace tarvik {

class NetProxyOptions {
public:
    static constexpr const char* USAGE =
        "usage: tarvik-netproxy --listen=ADDR:PORT --target=ADDR:PORT [--delay-ms=80] "
        "[--jitter-ms=20] [--loss=0.02] [--retransmit-ms=200] [--seed=N] [--blackout-at=S "
        "--blackout-ms=MS] [--stall-at=S --stall-ms=MS]";

    /// Reads `args` (without the program name) over `settings`; false with the reason in
    /// `error` for an unknown option, a malformed or out-of-range value, or a missing address.
    static bool parse(const std::vector<std::string_view>& args, NetProxySettings& settings,
                      std::string* error);
    /// "ADDR:PORT" with a numeric address ("[ADDR]:PORT" for IPv6) and a port in 0..65535.
    static bool parse_address(std::string_view text, std::string& address, int& port);
};

}  // namespace tarvik
