// tarvik-netproxy --listen=ADDR:PORT --target=ADDR:PORT [link options]: a delaying proxy for
// latency tests (see net_proxy.h). Prints "netproxy listening on PORT" once it accepts, and
// ends on SIGTERM or SIGINT with exit code 0.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/quit_signals.h"
#include "tools/netproxy/net_proxy.h"
#include "tools/netproxy/net_proxy_options.h"

int main(int argc, char** argv) {
    using namespace tarvik;
    NetProxySettings settings;
    std::string error;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!NetProxyOptions::parse(args, settings, &error)) {
        std::fprintf(stderr, "tarvik-netproxy: %s\n%s\n", error.c_str(), NetProxyOptions::USAGE);
        return 1;
    }
    QuitSignals::install();
    NetProxy proxy(settings);
    if (!proxy.start(&error)) {
        std::fprintf(stderr, "tarvik-netproxy: cannot listen on %s:%d (%s)\n",
                     settings.listen_address.c_str(), settings.listen_port, error.c_str());
        return 1;
    }
    Log::print("netproxy listening on %d", proxy.port());
    std::fflush(stdout);
    while (!QuitSignals::quit_requested()) proxy.poll(0.05);
    proxy.shutdown();
    return 0;
}
