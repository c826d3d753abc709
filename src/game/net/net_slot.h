// NetSlot: one seat of a room on the room server: the player who holds it (the connection's peer
// id and the reconnect token), what that player's client said at login, how far the client is
// with the current level, and its own input buffer and stream.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/variant.h"
#include "game/net/net_input_buffer.h"
#include "game/net/net_snapshot_stream.h"

namespace tarvik {

struct NetSlot {
    /// The slot number, which is the player slot of the run.
    int index = 0;
    /// The transport peer id of the connected player; 0 for none.
    uint32_t peer = 0;
    /// The reconnect token; a slot with a token is taken.
    std::string token;
    bool connected = false;
    /// The player's view width in pixels, 0 .. NetLoginGate::MAX_SLOT_WIDTH.
    double width = 0.0;
    /// The player options of Net::SLOT_OPTIONS that the slot's client sent at login.
    Dictionary options;
    /// How the slot's client reads its event lists and snapshots packed (it said so at login).
    NetProtocol::Packing packing = NetProtocol::Packing::DEFLATE;
    /// Seconds of the room's clock at the last loss of connection (0: the room's start).
    double disconnected_at = 0.0;
    /// The client reported LEVEL_READY for the current level.
    bool ready = false;
    /// The frames the player's client sent, on their way into its soldier.
    NetInputBuffer input;
    /// The event lists and snapshots for the player's client.
    NetSnapshotStream stream;

    bool taken() const { return !token.empty(); }
    /// A connection of `new_peer` holds the seat now: everything an earlier one had is forgotten,
    /// and its client starts from nothing.
    void join(uint32_t new_peer);
    /// The connection was lost at `now`; the seat keeps its token.
    void leave(double now);
    /// A level starts: every client waits for its run again (`connected` ones are sent the level).
    void new_level();
};

}  // namespace tarvik
