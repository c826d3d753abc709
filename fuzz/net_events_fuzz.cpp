// Event lists: any bytes give a list of messages or nothing, and every message either passes
// its reader's kind and allow-list checks or is refused.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_event_list.h"
#include "game/register_game_classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    // Scene and record paths are checked against the packaged files.
    tarvik::register_game_classes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    Array messages;
    if (!NetEventList::read(data, size, messages, nullptr)) return 0;
    for (const Variant& message : messages) {
        (void)NetEventList::read_event(message);
        (void)NetEventList::read_custom(message);
        if (const auto audio = NetEventList::read_audio(message)) {
            fuzz::require(NetAllowList::is_audio_method(audio->method), "audio method let through");
        }
        if (const auto spawn = NetEventList::read_spawn(message)) {
            fuzz::require(NetAllowList::are_spawn_properties(spawn->props),
                          "spawn property let through");
        }
        (void)NetEventList::read_despawn(message);
        (void)NetEventList::read_shot(message);
    }
    return 0;
}
