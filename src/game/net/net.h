// Net: the network service. It decides at start which role its world plays (alone, the room
// server or an online player) and keeps it in the world's `Role`, which every subsystem reads
// (is_authority, is_online, renders) without knowing this service. It counts the global physics
// tick, knows the room's slots and shared frame width, spawns the entities that the room server
// replicates, and relays sound requests and custom events to the clients.
//
// Gameplay, the menus and the other services see it only as its `NetService` face; the room
// server, the client and the entry programs, which sit beside it in game/net, reach the whole
// service through `Net::of`. Its room operations (net_rooms.cpp) ask the gateway for a room,
// join one by code, report the lobby state and the host's level choice, and host a room on the
// room server.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/platform/command_line.h"
#include "engine/resource/resource_fwd.h"
#include "engine/signal/signal.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/net/net_fwd.h"
#include "game/services/net_service.h"
#include "game/services/service.h"

namespace tarvik {

class HttpRequest;

class Net : public Service, public NetService {
    TARVIK_CLASS(Net, Service)

public:
    using Mode = Role::Kind;

    /// Metadata under which a node spawned on the room server keeps its spawn properties.
    static constexpr const char* PROPS_META = "_net_props";
    /// The player options that travel from each client to the room server at login.
    static constexpr std::array<const char*, 1> SLOT_OPTIONS = {"screen_bomb_on_respawn"};
    static constexpr const char* SERVER_SCENE = "scenes/net/server_main";
    static constexpr const char* CLIENT_SCENE = "scenes/net/client_main";
    /// Runs before every game body (0) and later stage; only the test autopilot runs earlier.
    static constexpr int PHYSICS_PRIORITY = -1000;
    /// Distinct (scene, name) pairs of ignored spawn properties that get a warning line.
    static constexpr size_t MAX_UNKNOWN_SPAWN_PROPERTIES = 64;
    /// Characters of an ignored property's name that tell it apart from others.
    static constexpr size_t MAX_REPORTED_NAME_LENGTH = 64;
    /// The gateway when neither --net-url nor a hosting web page names one: the gateway
    /// program's own default address (tarvik-gateway).
    static constexpr const char* DEFAULT_SERVER_URL = "http://127.0.0.1:8080";
    /// Seconds the gateway has to answer a room creation.
    static constexpr double CREATE_TIMEOUT = 10.0;
    /// Narrowest shared frame a room takes, half the design view: a player's report below it
    /// cannot be a real screen, and a frame that narrow would leave the other player nothing.
    static constexpr float MIN_FRAME_WIDTH = 240.0f;
    /// Widest shared frame a room takes; wider values are cut to it.
    static constexpr float MAX_FRAME_WIDTH = 4096.0f;

    Net();
    ~Net() override;
    static void bind(ClassBuilder<Net>& b);

    /// The network service of the world `node` runs in (or of `graph`), or null.
    static Net* of(const Node* node);
    static Net* of(const Node& node) { return of(&node); }
    static Net* of(SceneGraph& graph);

    /// Keeps the program's options for arg(), then makes the start-up role switch.
    void start(const CommandLine& args) override;

    Mode mode() const { return _role.kind; }
    void set_mode(Mode mode);
    /// 0 alone, the login reply's slot on a client, -1 on the room server.
    int local_slot() const { return _role.local_slot; }
    void set_local_slot(int slot);
    /// Physics steps run so far; only grows, also across scene changes and rooms.
    int64_t tick = 0;
    /// Code of the current room, upper case.
    std::string room_code;
    /// Slot tag put on every relayed sound request (-1: heard by every client).
    int audio_slot = -1;

    // --- queries (cheap; called every frame by many nodes) ---------------------------------
    /// False only on an online client: alone and on the room server the real game logic runs.
    bool is_authority() const override { return _role.is_authority(); }
    bool is_online() const override { return _role.is_online(); }
    /// False only on the room server, which draws and plays nothing.
    bool renders() const { return _role.renders(); }
    /// The room's slot count when online, else 1.
    int slot_count() const override { return is_online() ? _slot_count : 1; }
    /// The room's shared frame width when online and set, else the local view's width.
    float frame_width() const override;

    // --- the nodes this service drives -----------------------------------------------------
    NetSession* session() const;
    NetServer* server() const;
    NetClient* client() const;
    /// Adds a room-server node as a child and makes it the one this service drives (any
    /// client node is freed first: at most one of the two exists).
    NetServer* adopt_server(std::unique_ptr<NetServer> server);
    /// Adds a client node as a child (any room-server node is freed first).
    NetClient* adopt_client(std::unique_ptr<NetClient> client);
    /// The room's slot count, clamped to 1 .. MAX_SLOTS, and shared frame width (0: unset;
    /// negative or not finite also count as unset; else held to MIN_FRAME_WIDTH ..
    /// MAX_FRAME_WIDTH).
    void configure_room(int count, float width);

    // --- room operations (net_rooms.cpp) -------------------------------------------------------
    /// Asks the gateway for a new room, then joins it; with --connect joins the --room room
    /// directly. One creation waits at a time.
    void create_room() override;
    /// Joins the room with this code through the gateway, or through the --connect URL. A
    /// code that is not a room code fails at once with NET_ERROR_ROOM_NOT_FOUND, either way.
    void join_room(const std::string& code) override;
    /// Leaves any room, becomes a client and connects to `url`; false when the socket could
    /// not even be opened (the client then shows the error).
    bool join(const std::string& url, const std::string& code);
    /// Closes the client (and cancels a creation still waiting) and plays alone again.
    void leave_room() override;
    /// "phase" (idle, connecting, room, loading, error), "code", "slots", "level_id", "error".
    Dictionary lobby_state() const override;
    void select_level(const std::string& level_id) override;
    void host_start(const std::string& level_id, bool fresh_run) override;
    /// Online asks the server to spend a continue; alone spends it at once.
    void request_continue(int slot) override;
    /// Becomes the room server and listens on 127.0.0.1:`port`; false with the reason.
    bool host(int port, const std::string& code, int max_players, std::string* error);
    /// --net-url, else the hosting page's origin on the web, else DEFAULT_SERVER_URL; without
    /// a trailing "/".
    std::string gateway_url() const;
    /// The WebSocket URL of a room through a gateway at `gateway`.
    static std::string room_socket_url(const std::string& gateway, const std::string& code);
    /// Four characters of ROOM_CODE_ALPHABET, in either case.
    static bool is_room_code(std::string_view code);

    // --- operations --------------------------------------------------------------------------
    /// Creates the scene at `scene`, sets `props` by name through the class's registered
    /// properties (before it enters the tree), keeps them as PROPS_META on the room server,
    /// places a 2D node at the world position `at` and adds it as the parent's last child.
    /// Names the class cannot take are ignored, with one warning per scene and name.
    /// Null, with an error line, when the scene cannot be made or there is no parent.
    Node* spawn_entity(std::string_view scene, Node* parent, Vector2 at,
                       const Dictionary& props = {}) override;
    Node* spawn_entity(const std::shared_ptr<SceneAsset>& scene, Node* parent, Vector2 at,
                       const Dictionary& props = {}) override;
    void set_audio_slot(int slot) override { audio_slot = slot; }
    const std::string& current_room_code() const override { return room_code; }
    /// On the room server, queues a sound request for the clients tagged with audio_slot.
    void relay_audio(const std::string& method, const Array& args) override;
    /// On the room server, queues a custom event for every client (re-emitted as net_event).
    void send_event(const std::string& kind, const Array& args);
    /// Toggles the pause of GameState.
    void request_pause() override;
    /// The option as the slot's client sent it at login, else the local option.
    Variant slot_option(int slot, const std::string& key) const override;
    int64_t net_id_of(const Node* node) const;
    Node* node_of_net_id(int64_t id) const;
    /// The room server's or the client's counters; empty alone.
    Dictionary stats() const;

    /// The text after "--<name>=" of the first of the program's options that begins so, else
    /// `fallback`; asked of the world `context` runs in, so it needs no reference to the
    /// service. Without a started Net in that world, always `fallback`.
    static std::string arg(const Node& context, std::string_view name,
                           std::string_view fallback = "");
    /// Whether the program's options hold exactly "--<name>", asked as arg() is.
    static bool has_flag(const Node& context, std::string_view name);

    Signal<int64_t, const Dictionary&> prediction_ack;   ///< tick, state
    Signal<const std::string&, const Array&> net_event;  ///< kind, args

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;

private:
    void _switch_role_next_frame(const char* scene);
    /// Writes the role into the world this service runs in.
    void _publish_role();
    void _print_exit_stats();
    /// Handles the gateway's answer to a room creation once it has ended.
    void _finish_create_room();
    void _fail_create_room(const char* key);
    void _set_spawn_property(Node& node, const SceneAsset& scene, const Variant& key,
                             const Variant& value);
    /// True the first time this scene spawns with this ignored name (while there is room).
    bool _first_unknown_spawn_property(const SceneAsset& scene, const std::string& name);

    Role _role;
    CommandLine _args;
    Ref<NetSession> _session;
    Ref<NetServer> _server;
    Ref<NetClient> _client;
    int _slot_count = 1;
    float _frame_width = 0.0f;
    bool _started = false;
    bool _exit_stats_printed = false;
    /// "scene\nname" of every ignored spawn property already reported.
    std::set<std::string> _unknown_spawn_properties;
    bool _unknown_spawn_properties_full = false;
    /// The room creation waiting for the gateway's answer, or null.
    std::shared_ptr<HttpRequest> _create_request;
    /// Translation key of the last failed creation; "" when none.
    std::string _create_error;
};

}  // namespace tarvik
