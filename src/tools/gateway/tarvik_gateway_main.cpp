// tarvik-gateway [--listen=ADDR:PORT] [--web-root=DIR] [--room-program=PATH]
// [--tls-cert=FILE --tls-key=FILE]: creates rooms and forwards the players' connections to them
// (see gateway.h), over TLS when given a certificate. Ends its rooms on SIGTERM.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/quit_signals.h"
#include "tools/gateway/gateway.h"
#include "tools/gateway/gateway_request.h"

namespace {

// readlink() adds no terminating NUL, so the string is built from the returned length. If the link
// cannot be read, argv[0] stands in, which may be a relative path or a bare name.
std::string self_path(const char* argv0) {
    char buffer[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0) return argv0;
    return std::string(buffer, static_cast<size_t>(size));
}

// Where `make web` gathers the page, relative to the working directory (the repository's root
// when started by `make gateway`).
constexpr const char* DEFAULT_WEB_ROOT = "build/web";

// Returns 2, the exit status for a bad command line, which a bad listen value also gives; a
// gateway that fails to start gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: tarvik-gateway [--listen=ADDR:PORT] [--web-root=DIR] "
                 "[--room-program=PATH] [--tls-cert=FILE --tls-key=FILE]\n"
                 "  --listen=ADDR:PORT   where to listen (default 127.0.0.1:8080; port 0 lets "
                 "the system choose)\n"
                 "  --web-root=DIR       files served at / (default: %s in the working "
                 "directory, when it exists; --web-root= serves none)\n"
                 "  --room-program=PATH  the room server, started with --server --headless "
                 "--port=N --room=CODE\n"
                 "                       (default, chosen at start: tarvik-server next to this "
                 "program when it is built,\n"
                 "                       else tarvik; $TARVIK_ROOM_PROGRAM sets it too)\n"
                 "  --tls-cert=FILE      PEM certificate chain: serve https:// and wss:// "
                 "(plain without it)\n"
                 "  --tls-key=FILE       the certificate's PEM key, unencrypted\n",
                 DEFAULT_WEB_ROOT);
    return 2;
}

}  // namespace

// Settings are filled in rising order of precedence: the environment, then the options, with
// defaults only for what is still open afterwards. An option given twice takes its last value, and
// an argument that matches no option ends the program with the usage text.
int main(int argc, char** argv) {
    using namespace tarvik;
    GatewaySettings settings;
    bool web_root_given = false;
    if (const char* program = std::getenv("TARVIK_ROOM_PROGRAM")) settings.room_program = program;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The name includes its "=", so "--listen" alone does not match. An empty value is still a
        // match, which differs from nullopt: this is how "--web-root=" gets through. An argument
        // shorter than the name is safe to compare, since substr() clamps the length.
        const auto value_of = [&](std::string_view name) -> std::optional<std::string> {
            if (arg.substr(0, name.size()) != name) return std::nullopt;
            return std::string(arg.substr(name.size()));
        };
        if (auto listen = value_of("--listen=")) {
            if (!GatewayRequest::parse_listen(*listen, settings.listen_address,
                                              settings.listen_port)) {
                std::fprintf(stderr, "tarvik-gateway: bad --listen value %s\n", listen->c_str());
                return 2;
            }
        } else if (auto root = value_of("--web-root=")) {
            settings.web_root = *root;
            // Remembered apart from the value, because an empty root given on purpose must not be
            // replaced by the default below.
            web_root_given = true;
        } else if (auto program = value_of("--room-program=")) {
            settings.room_program = *program;
        } else if (auto cert = value_of("--tls-cert=")) {
            settings.tls_cert_file = *cert;
        } else if (auto key = value_of("--tls-key=")) {
            settings.tls_key_file = *key;
        } else {
            return usage();
        }
    }
    // An empty value counts as unset, so "--room-program=" also brings back the default, even when
    // the environment named a program.
    if (settings.room_program.empty())
        settings.room_program = Gateway::default_room_program(self_path(argv[0]));
    std::error_code ec;
    // With the error code argument a failed lookup gives false instead of throwing, and the web
    // root then stays empty.
    if (!web_root_given && std::filesystem::is_directory(DEFAULT_WEB_ROOT, ec))
        settings.web_root = DEFAULT_WEB_ROOT;
    QuitSignals::install();
    Gateway gateway(settings);
    std::string error;
    if (!gateway.start(&error)) {
        std::fprintf(stderr, "tarvik-gateway: cannot listen on %s:%d (%s)\n",
                     settings.listen_address.c_str(), settings.listen_port, error.c_str());
        return 1;
    }
    // The port is asked of the gateway, not taken from the settings, where it may still be the 0
    // that lets the system choose.
    Log::print("gateway listening on %s://%s:%d (rooms: %s)",
               settings.tls_cert_file.empty() ? "http" : "https", settings.listen_address.c_str(),
               gateway.port(), settings.room_program.c_str());
    Log::print("gateway serves %s at /",
               settings.web_root.empty() ? "no files" : settings.web_root.c_str());
    // Standard output is usually fully buffered when it is a pipe or a file, so a reader waiting
    // for the first line needs this flush before the loop starts.
    std::fflush(stdout);
    // A quit request is noticed only between two polls, so the time one poll takes bounds how soon
    // the shutdown begins.
    while (!QuitSignals::quit_requested()) {
        gateway.poll(0.05);
        std::fflush(stdout);
    }
    Log::print("gateway stopping");
    gateway.shutdown();
    std::fflush(stdout);
    return 0;
}
