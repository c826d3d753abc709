#include "game/net/net.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/platform/platform.h"
#include "engine/render/transformable.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/net_tick.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_client.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {

Net::Net() {
    // Set here rather than at start, so the tick is counted first in every step from the first.
    set_physics_process_priority(PHYSICS_PRIORITY);
    set_physics_process(true);
    set_process(true);
}

Net::~Net() = default;

void Net::bind(ClassBuilder<Net>& b) {
    b.property("local_slot", &Net::local_slot, &Net::set_local_slot, PROPERTY_NONE)
        .property("audio_slot", &Net::audio_slot, PROPERTY_NONE)
        .property("room_code", &Net::room_code, PROPERTY_NONE);
}

Net* Net::of(const Node* node) {
    return dynamic_cast<Net*>(Services::of(node).net());
}

Net* Net::of(SceneGraph& graph) {
    return dynamic_cast<Net*>(Services::of(graph).net());
}

void Net::start(const CommandLine& args) {
    _args = args;
    _started = true;
    if (!_session) _session = add_child(std::make_unique<NetSession>());
    if (Platform::is_dedicated_server() || args.has_flag("server")) {
        set_mode(Mode::SERVER);
        set_local_slot(-1);
        _switch_role_next_frame(SERVER_SCENE);
    } else if (!args.option("connect").empty()) {
        // The mode stays SOLO until the test-client scene joins the room.
        _switch_role_next_frame(CLIENT_SCENE);
    }
}

// The role scenes replace the main scene directly: no fade, no pool release, no end of level.
void Net::_switch_role_next_frame(const char* scene) {
    SceneGraph* graph = this->graph();
    if (graph == nullptr) return;
    auto connection = std::make_shared<ConnectionId>(0);
    *connection = graph->process_frame.connect(
        [graph, connection, scene] {
            graph->process_frame.disconnect(*connection);
            std::string error;
            if (!graph->change_scene_to_file(scene, &error)) {
                Log::error("Net: cannot load %s (%s)", scene, error.c_str());
            }
        },
        this);
}

void Net::set_mode(Mode mode) {
    _role.kind = mode;
    _publish_role();
}

void Net::set_local_slot(int slot) {
    _role.local_slot = slot;
    _publish_role();
}

void Net::_publish_role() {
    if (SceneGraph* g = graph()) Role::set(*g, _role);
}

void Net::_enter_tree() {
    Services::of(*graph()).attach<NetService>(this);
    _publish_role();
}

void Net::_exit_tree() {
    _print_exit_stats();
    Services::of(*graph()).detach<NetService>(this);
    // Without its network service a world plays alone.
    if (Net::of(*graph()) == nullptr) Role::set(*graph(), Role{});
}

void Net::_physics_process(double /*delta*/) {
    ++tick;
    if (SceneGraph* g = graph()) NetTick::set(*g, tick);
    if (NetServer* s = server()) {
        s->tick_begin(tick);
    } else if (NetClient* c = client()) {
        c->tick_begin(tick);
    }
}

// Services leave the tree only as the program stops, so this is the process's last word.
void Net::_print_exit_stats() {
    if (_exit_stats_printed || (server() == nullptr && client() == nullptr)) return;
    _exit_stats_printed = true;
    Log::print("net_stats %s", to_json(Variant(stats()), JsonStyle{"", true}).c_str());
}

float Net::frame_width() const {
    if (is_online() && _frame_width > 0.0f) return _frame_width;
    if (SceneGraph* g = graph()) return g->extension<Viewport>().view_size().x;
    return Viewport::DEFAULT_VIEW_SIZE.x;
}

NetSession* Net::session() const {
    return _session.get();
}

NetServer* Net::server() const {
    return _server.get();
}

NetClient* Net::client() const {
    return _client.get();
}

NetServer* Net::adopt_server(std::unique_ptr<NetServer> server) {
    if (!server) return nullptr;
    if (NetClient* old = client()) old->queue_free();
    _client.reset();
    _server = add_child(std::move(server));
    if (NetSession* s = session()) {
        s->server = _server.get();
        s->client = nullptr;
    }
    return _server.get();
}

NetClient* Net::adopt_client(std::unique_ptr<NetClient> client) {
    if (!client) return nullptr;
    if (NetServer* old = server()) old->queue_free();
    _server.reset();
    _client = add_child(std::move(client));
    if (NetSession* s = session()) {
        s->client = _client.get();
        s->server = nullptr;
    }
    return _client.get();
}

void Net::configure_room(int count, float width) {
    _slot_count = std::clamp(count, 1, MAX_SLOTS);
    // The width comes from the room's players over the network: a value no screen can have
    // counts as unset, and the rest is held to widths a view can have, so one player cannot
    // shrink or stretch everyone's screen.
    _frame_width = std::isfinite(width) && width > 0.0f
                       ? std::clamp(width, MIN_FRAME_WIDTH, MAX_FRAME_WIDTH)
                       : 0.0f;
}

Node* Net::spawn_entity(std::string_view scene, Node* parent, Vector2 at, const Dictionary& props) {
    std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>(scene);
    if (!asset) {
        Log::error("Net: cannot spawn %.*s (no such scene)", static_cast<int>(scene.size()),
                   scene.data());
        return nullptr;
    }
    return spawn_entity(asset, parent, at, props);
}

Node* Net::spawn_entity(const std::shared_ptr<SceneAsset>& scene, Node* parent, Vector2 at,
                        const Dictionary& props) {
    if (!scene) {
        Log::error("Net: spawn_entity without a scene");
        return nullptr;
    }
    if (parent == nullptr) {
        Log::error("Net: cannot spawn %s without a parent", scene->display_name().c_str());
        return nullptr;
    }
    std::unique_ptr<Node> node = scene->create();
    if (!node) return nullptr;
    // Set before the node enters the tree, so its own start-up sees them.
    for (const auto& [key, value] : props) _set_spawn_property(*node, *scene, key, value);
    if (!props.empty() && mode() == Mode::SERVER) node->set_meta(PROPS_META, props);
    if (auto* body = dynamic_cast<Transformable*>(node.get())) {
        const auto* frame = dynamic_cast<const Transformable*>(parent);
        body->set_position(frame != nullptr ? frame->to_local(at) : at);
    }
    return parent->add_child(std::move(node));
}

// Spawn properties come from gameplay code and, on clients, from the room server's messages:
// only the class's registered, writable properties take them. Anything else is ignored, so an
// older or newer peer can still spawn the entity.
void Net::_set_spawn_property(Node& node, const SceneAsset& scene, const Variant& key,
                              const Variant& value) {
    if (!key.is(VariantType::STRING)) {
        if (_first_unknown_spawn_property(scene, key.to_string())) {
            Log::warning("Net: spawn property name %s of %s is not text", key.to_string().c_str(),
                         node.class_name().c_str());
        }
        return;
    }
    const std::string& name = key.as_string();
    const PropertyInfo* property = node.class_info().find_property(name);
    // The game sends its own spawn properties to whatever scene a list names (a crate's drops
    // all hop out): a class without one simply has no such setting.
    if (property == nullptr && NetAllowList::is_spawn_property(name)) return;
    if (property == nullptr || !property->set) {
        if (_first_unknown_spawn_property(scene, name)) {
            Log::warning("Net: %s has no property %s to spawn with", node.class_name().c_str(),
                         name.c_str());
        }
        return;
    }
    node.set(name, value);
}

// The same entity is spawned over and over (every shot, every wave): one line per scene and
// name says all there is, and a peer sending ever new names cannot grow the table for good.
bool Net::_first_unknown_spawn_property(const SceneAsset& scene, const std::string& name) {
    std::string key = scene.path().empty() ? scene.display_name() : scene.path();
    key += '\n';
    key += name.substr(0, MAX_REPORTED_NAME_LENGTH);
    if (_unknown_spawn_properties.contains(key)) return false;
    if (_unknown_spawn_properties.size() >= MAX_UNKNOWN_SPAWN_PROPERTIES) {
        if (!_unknown_spawn_properties_full) {
            _unknown_spawn_properties_full = true;
            Log::warning("Net: more unknown spawn properties than %zu, no longer reported",
                         MAX_UNKNOWN_SPAWN_PROPERTIES);
        }
        return false;
    }
    _unknown_spawn_properties.insert(std::move(key));
    return true;
}

void Net::relay_audio(const std::string& method, const Array& args) {
    if (NetServer* s = server()) s->queue_audio(method, args, audio_slot);
}

void Net::send_event(const std::string& kind, const Array& args) {
    if (NetServer* s = server()) s->queue_custom(kind, args);
}

void Net::request_pause() {
    if (GameState* state = Services::of(this).game_state()) state->set_paused(!state->paused());
}

Variant Net::slot_option(int slot, const std::string& key) const {
    if (const NetServer* s = server()) {
        if (slot >= 0 && static_cast<size_t>(slot) < s->slots.size()) {
            const Dictionary& options = s->slots[static_cast<size_t>(slot)].options;
            if (options.has(key)) return options.get(key);
        }
    }
    if (const SaveManager* save = Services::of(this).save_manager()) return save->get_option(key);
    return {};
}

int64_t Net::net_id_of(const Node* node) const {
    if (const NetServer* s = server()) return s->id_of(node);
    if (const NetClient* c = client()) return c->id_of(node);
    return 0;
}

Node* Net::node_of_net_id(int64_t id) const {
    if (const NetServer* s = server()) return s->node_of(id);
    if (const NetClient* c = client()) return c->node_of(id);
    return nullptr;
}

Dictionary Net::stats() const {
    if (const NetServer* s = server()) return s->stats();
    if (const NetClient* c = client()) return c->stats();
    return {};
}

std::string Net::arg(const Node& context, std::string_view name, std::string_view fallback) {
    const Net* net = Net::of(context);
    if (net == nullptr) return std::string(fallback);
    return net->_args.option(name, fallback);
}

bool Net::has_flag(const Node& context, std::string_view name) {
    const Net* net = Net::of(context);
    return net != nullptr && net->_args.has_flag(name);
}

}  // namespace tarvik
