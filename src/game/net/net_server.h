// NetServer: the room-server node, a child of Net while the process hosts a room, so that it
// outlives every scene change. Net drives it once per physics step and hands it the sound
// requests and custom events to relay; NetSession hands it what its clients send. It keeps
// the room's seats (slots), admits and follows the players, runs the lobby, starts levels and
// streams the world to every client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetSession;

class NetServer : public Node {
    TARVIK_CLASS(NetServer, Node)

public:
    static constexpr const char* NODE_NAME = "NetServer";

    enum class Phase { LOBBY = 0, LOADING = 1, PLAYING = 2 };

    /// One player slot of the room.
    struct Slot {
        /// The player options of Net::SLOT_OPTIONS that the slot's client sent at login.
        Dictionary options;
    };

    NetServer();
    /// `max_players` is clamped to 1 .. Players::MAX_SLOTS; that many slot records exist at once.
    NetServer(NetSession* session, std::string room_code, int max_players);
    ~NetServer() override;

    /// Opens the room's WebSocket server on 127.0.0.1 and `port`; false with the reason in
    /// `error`.
    virtual bool listen(int port, std::string* error);
    /// Called by Net at the start of every physics step, after the tick was counted.
    virtual void tick_begin(int64_t tick);
    /// A control array from a client (NetSession); ignored unless the peer holds a slot.
    virtual void on_control(uint32_t peer, const Array& message);
    /// A raw input packet from a client (NetSession).
    virtual void on_inputs(uint32_t peer, const uint8_t* data, size_t size);
    /// Starts a level for the room: a catalogue id or a packaged level scene path.
    virtual void start_level(const std::string& id, bool fresh_run);
    /// The lobby dictionary of the LOBBY message.
    virtual Dictionary lobby_state() const;
    /// Ends the room: every client is told `reason` and closed; nothing more is accepted.
    virtual void close_all(const std::string& reason);

    /// Queues a sound request for every connected client; `slot_tag` is Net::audio_slot.
    virtual void queue_audio(const std::string& method, const Array& args, int slot_tag);
    /// Queues a custom event for every connected client.
    virtual void queue_custom(const std::string& kind, const Array& args);
    /// Replication id of a node in this peer's registry; 0 for none.
    virtual int64_t id_of(const Node* node) const;
    virtual Node* node_of(int64_t id) const;
    /// The room's counters, for the exit line.
    virtual Dictionary stats() const;

    Phase phase() const { return _phase; }
    const std::string& room_code() const { return _room_code; }
    NetSession* session() const;

    std::vector<Slot> slots;
    /// "" or a level id or path that starts by itself (fresh run) once
    /// `auto_start_players` slots are connected; set by the room-server entry.
    std::string auto_start_level;
    int auto_start_players = 0;

protected:
    Phase _phase = Phase::LOBBY;

private:
    Ref<NetSession> _session;
    std::string _room_code;
};

}  // namespace tarvik
