// Role: who a world is in a game — alone, the room server or a client of one, and which player
// slot plays here — and so whether it decides hits, deaths and events, and whether it draws. `Net`
// sets it on the graph it runs in; everything else reads it from the node it runs in, so two worlds
// in one process (a room server and a client side by side in a test) each keep their own.
#pragma once

#include <cstdint>

#include "engine/scene/scene_fwd.h"

namespace tarvik {

struct Role {
    enum class Kind : uint8_t { SOLO, SERVER, CLIENT };

    Kind kind = Kind::SOLO;
    /// The slot whose player this world's screen follows: 0 alone, the login reply's slot on a
    /// client, -1 on the room server.
    int local_slot = 0;

    /// False only on an online client: alone and on the room server the real game logic runs.
    constexpr bool is_authority() const { return kind != Kind::CLIENT; }
    /// False only on the room server, which draws and plays nothing.
    constexpr bool renders() const { return kind != Kind::SERVER; }
    constexpr bool is_online() const { return kind != Kind::SOLO; }

    /// The role of the world `node` runs in; alone for a node outside any graph (tools, tests
    /// that build nodes by hand).
    static Role of(const Node* node);
    static Role of(const SceneGraph& graph);
    /// Called by the network service when it takes a role or gives it up.
    static void set(SceneGraph& graph, const Role& role);
};

}  // namespace tarvik
