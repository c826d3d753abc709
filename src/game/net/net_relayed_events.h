// NetRelayedEvents: what a client does with the relayed messages of the server's event lists:
// the bus signals it emits again in its own world, the sounds it plays and the custom events
// Net hands on. The client's own predicted actions and sounds are skipped (it showed and played
// them as they happened), and a message naming a node or a record this client does not hold
// is dropped whole rather than handed on with the wrong argument or none.
#pragma once

#include "engine/core/variant.h"

namespace tarvik {

class NetRegistry;
class Node;

class NetRelayedEvents {
public:
    NetRelayedEvents() = delete;

    /// An "e" message: the signal again on the bus of `context`'s world, its nodes found in
    /// `registry`, unless it is one of `own_slot`'s predicted actions. A relayed level end
    /// also ends the level in the run state.
    static void apply_event(const Node& context, const Variant& message,
                            const NetRegistry& registry, int own_slot);
    /// An "a" message: the sound request to the audio service, unless `own_slot` made it.
    static void apply_audio(const Node& context, const Variant& message, int own_slot);
    /// An "x" message: the custom event on Net's net_event.
    static void apply_custom(const Node& context, const Variant& message,
                             const NetRegistry& registry);
};

}  // namespace tarvik
