// Control arrays: any bytes decode to an array or to nothing, and every opcode's reader takes
// the array or refuses it.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/net/net_control.h"
#include "game/register_game_classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    // Scene paths are checked against the packaged files, which the loader's formats find.
    tarvik::register_game_classes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    const Array message = NetControl::decode(data, size);
    if (message.empty()) return 0;
    (void)NetControl::opcode(message);
    (void)NetControl::read_lobby(message);
    if (const auto load = NetControl::read_load_level(message)) {
        fuzz::require(load->slot_count >= 1 && load->slot_count <= 2, "slot count out of range");
    }
    (void)NetControl::read_start(message);
    (void)NetControl::read_ping(message);
    (void)NetControl::read_pong(message);
    (void)NetControl::read_select_level(message);
    (void)NetControl::read_host_start(message);
    if (const auto slot = NetControl::read_continue(message)) {
        fuzz::require(*slot >= -1 && *slot <= 1, "continue slot out of range");
    }
    return 0;
}
