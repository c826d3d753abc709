// The login request (read by the server) and reply (read by the client): any bytes give a
// refusal key or a request within the protocol's ranges, never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    static constexpr const char* OPTIONS[] = {"screen_bomb_on_respawn"};
    NetLogin::Request request;
    const std::string refusal = NetLogin::read_request(data, size, OPTIONS, request);
    fuzz::require(refusal.empty() || refusal == NetProtocol::ERROR_VERSION, "unexpected refusal");
    fuzz::require(request.token.empty() || NetLogin::is_token(request.token), "odd token kept");
    fuzz::require(request.options.size() <= 1, "unknown option kept");
    const NetLogin::Reply reply = NetLogin::read_reply(data, size);
    fuzz::require(reply.ok ? NetLogin::is_token(reply.token) && reply.slot >= 0
                           : NetProtocol::is_error_key(reply.error),
                  "reply outside the protocol");
    return 0;
}
