// The gateway's reading of request targets, queries, static paths and listen addresses: any
// bytes give a refusal or a result within the rules, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "tools/gateway/gateway_request.h"

// Reads the same bytes in two independent ways, as a request target and as a listen address. Only
// a target that parses goes on to the static file lookup and the room code test, so those two work
// on parse_target's output and not on raw input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GatewayRequest::Target target;
    if (GatewayRequest::parse_target(text, target)) {
        fuzz::require(!target.path.empty() && target.path[0] == '/', "path without its slash");
        fuzz::require(target.path.find('\0') == std::string::npos, "NUL kept in a path");
        std::string file;
        if (GatewayRequest::static_file("/www", target.path, file)) {
            // Matching at position 0 with the trailing slash makes this a prefix test: /www/a
            // passes, /wwwx/a does not.
            fuzz::require(file.rfind("/www/", 0) == 0, "file outside the root");
            fuzz::require(file.find("/.") == std::string::npos, "dot segment kept");
            fuzz::require(file.find('\\') == std::string::npos, "backslash kept");
        }
        if (const std::string* code = target.value("code")) {
            if (GatewayRequest::is_room_code(*code))
                fuzz::require(code->size() == GatewayRequest::CODE_LENGTH, "odd room code");
        }
    }
    std::string address;
    // Starts outside the valid range, so a successful parse that never set the port would fail the
    // check below.
    int port = -1;
    if (GatewayRequest::parse_listen(text, address, port))
        fuzz::require(port >= 0 && port <= 65535 && !address.empty(), "listen out of range");
    return 0;
}
