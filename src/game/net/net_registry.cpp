/*
 * Gives nodes their net ids and finds them again by id or by node. Three tables change together in
 * _register() and remove(): the entries by id, the reverse map by instance id, and the order of
 * registration. scan() numbers a whole level by sorted path, so two ends with the same level reach
 * the same ids, and checksum() condenses that numbering for comparison. Ids for later entities are
 * picked by add_dynamic() or given to add_with_id(). Each change to the tables takes a new version
 * number.
 */
#include "game/net/net_registry.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "engine/core/log.h"
#include "engine/physics/overlap_area.h"
#include "engine/platform/platform.h"
#include "engine/render/drawable.h"
#include "engine/render/transformable.h"
#include "engine/scene/node.h"
#include "game/net/net_entity.h"
#include "game/player/player.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// The child that makes a node an entity root and is searched for its drawables.
constexpr const char* VISUAL = "Visual";

/// Nodes added without a name get one starting with "@"; they are never numbered.
bool is_generated_name(const Node& node) {
    return !node.name().empty() && node.name().front() == '@';
}

// Goes depth first, parent before children, so the tracks follow the tree's order. A node that is
// not drawable is passed through to its children, but a generated name cuts off its whole branch.
void walk_visual(Node& node, std::vector<Ref<Drawable>>& tracks) {
    if (tracks.size() >= static_cast<size_t>(NetProtocol::MAX_TRACKS)) return;
    if (is_generated_name(node)) return;
    if (auto* item = dynamic_cast<Drawable*>(&node)) tracks.emplace_back(item);
    for (const std::unique_ptr<Node>& child : node.children()) {
        if (tracks.size() >= static_cast<size_t>(NetProtocol::MAX_TRACKS)) return;
        walk_visual(*child, tracks);
    }
}

}  // namespace

NetRegistry::NetRegistry() : _next_dynamic(NetProtocol::DYNAMIC_ID_BASE) {
    _changed();
}

void NetRegistry::_changed() {
    // One count for the process, so a registry made where another was freed starts anew.
    static std::atomic<uint64_t> versions{0};
    // Counting starts at 1, so no registry ever has version 0.
    _version = ++versions;
}

// --- what an entity is ------------------------------------------------------------------------

NetEntity* NetRegistry::settings_of(const Node* node) {
    if (node == nullptr) return nullptr;
    // Only direct children are looked at, and the first NetEntity wins.
    for (const std::unique_ptr<Node>& child : node->children()) {
        if (auto* settings = dynamic_cast<NetEntity*>(child.get())) return settings;
    }
    return nullptr;
}

bool NetRegistry::is_entity_root(const Node* node) {
    // A null node ends here too, since casting null gives null.
    if (dynamic_cast<const Transformable*>(node) == nullptr) return false;
    return node->get_node(VISUAL) != nullptr || settings_of(node) != nullptr;
}

// The position in the result is the track's number, so the order must be the same wherever it is
// built. The root comes first if it draws, followed by either the listed paths or the walk through
// the visual child, not both.
std::vector<Ref<Drawable>> NetRegistry::tracks_of(Node& root) {
    std::vector<Ref<Drawable>> tracks;
    if (auto* item = dynamic_cast<Drawable*>(&root)) tracks.emplace_back(item);
    const NetEntity* settings = settings_of(&root);
    if (settings != nullptr && !settings->net_paths.empty()) {
        for (const std::string& path : settings->net_paths) {
            if (tracks.size() >= static_cast<size_t>(NetProtocol::MAX_TRACKS)) break;
            // A path that leads to no drawable leaves no gap: of three paths with the second
            // missing, the third takes the second's place.
            if (auto* item = dynamic_cast<Drawable*>(root.get_node(path)))
                tracks.emplace_back(item);
        }
        return tracks;
    }
    Node* visual = root.get_node(VISUAL);
    // A visual child that is not itself drawable adds no tracks, although it still makes its
    // parent an entity root.
    if (dynamic_cast<Drawable*>(visual) != nullptr) walk_visual(*visual, tracks);
    return tracks;
}

// --- numbering a level -------------------------------------------------------------------------

void NetRegistry::scan(Node& level_root, const std::vector<Player*>& players,
                       const std::vector<std::string>& ui_paths) {
    clear();
    _level = &level_root;
    for (Player* player : players) {
        if (player != nullptr)
            _register(NetProtocol::PLAYER_ID_BASE + player->slot, *player, false);
    }

    struct Recorded {
        std::string path;
        Node* node;
    };
    std::vector<Recorded> recorded;
    // Skipping a node skips all below it, since its children are never pushed. Players are left
    // out because they have been registered above.
    const auto skipped = [&](const Node& node) {
        if (is_generated_name(node) || dynamic_cast<const Player*>(&node) != nullptr) return true;
        const std::string& scene = node.scene_file_path();
        return !scene.empty() &&
               std::find(ui_paths.begin(), ui_paths.end(), scene) != ui_paths.end();
    };
    std::vector<Node*> stack;
    // Children are pushed last to first, so that the stack yields them in tree order. The level
    // root itself gets no id.
    for (auto it = level_root.children().rbegin(); it != level_root.children().rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (skipped(*node)) continue;
        if (is_entity_root(node)) {
            recorded.push_back({level_root.path_to(node), node});
            // Nodes inside an entity are not numbered; drawables among them are reached through
            // its tracks.
            continue;
        }
        // Game classes and overlap areas get an id too, but unlike entities their children are
        // searched as well.
        if (node->is_game_class() || dynamic_cast<OverlapArea*>(node) != nullptr) {
            recorded.push_back({level_root.path_to(node), node});
        }
        for (auto it = node->children().rbegin(); it != node->children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }

    // Byte order, so both ends agree whatever the locale ("Zone" before "alpha").
    std::sort(recorded.begin(), recorded.end(),
              [](const Recorded& a, const Recorded& b) { return a.path < b.path; });
    // Ids follow the sorted paths: for "alpha" and "Zone", "Zone" gets STATIC_ID_BASE and "alpha"
    // the one after it.
    int id = NetProtocol::STATIC_ID_BASE;
    for (const Recorded& r : recorded) {
        // Ids of level nodes must stay below the run-time range. Those left out are the last in
        // path order, hence the same ones at both ends.
        if (id >= NetProtocol::DYNAMIC_ID_BASE) {
            Log::warning("NetRegistry: too many level nodes, %s not replicated", r.path.c_str());
            break;
        }
        _register(id++, *r.node, false);
    }
}

int64_t NetRegistry::checksum() const {
    std::string text;
    const Node* level = _level.get();
    for (const Entry* e : entries()) {
        const Node* node = e->node.get();
        // Players, run-time entities and freed nodes are left out. As the text shrinks when a
        // level node goes, only a checksum taken right after the scan describes the whole
        // numbering.
        if (e->id < NetProtocol::STATIC_ID_BASE || e->dynamic || node == nullptr) continue;
        text += std::to_string(e->id) + ":" + (level ? level->path_to(node) : node->name()) + ";";
    }
    if (Platform::has_env(DEBUG_ENV)) Log::info("registry %s", text.c_str());
    return NetProtocol::string_hash(text);
}

// --- run-time entities ------------------------------------------------------------------------

NetRegistry::Entry* NetRegistry::add_dynamic(Node& node) {
    constexpr int FIRST = NetProtocol::DYNAMIC_ID_BASE;
    constexpr int LAST = NetProtocol::MAX_ID;
    const auto after = [](int id) { return id >= LAST ? FIRST : id + 1; };
    // One lap at most: with every run-time id taken there is none to give.
    int id = _next_dynamic;
    // With FIRST 10 and LAST 12 all taken, 10, 11 and 12 are tried at counts 0, 1 and 2; at count
    // 3, which exceeds 12 - 10, the search gives up.
    for (int tried = 0; has(id); ++tried, id = after(id)) {
        if (tried > LAST - FIRST) {
            Log::warning("NetRegistry: every run-time id is taken, %s not replicated",
                         node.name().c_str());
            return nullptr;
        }
    }
    // The next search starts behind this id, so an id just freed is not given out again until the
    // counter comes round.
    _next_dynamic = after(id);
    return _register(id, node, true);
}

NetRegistry::Entry* NetRegistry::add_with_id(int id, Node& node) {
    if (!NetProtocol::is_net_id(id)) {
        Log::warning("NetRegistry: id %d is outside the net id ranges", id);
        return nullptr;
    }
    // Whether the entry is a run-time one follows from the range its id lies in.
    return _register(id, node, NetProtocol::is_dynamic_id(id));
}

NetRegistry::Entry* NetRegistry::_register(int id, Node& node, bool dynamic) {
    Entry made;
    made.id = id;
    made.node = &node;
    made.dynamic = dynamic;
    // Rises with each registration and is not reset by clear(). It tells the current slot in
    // _order from an older one with the same id.
    made.sequence = ++_sequence;
    // Other numbered nodes keep an entry without tracks and with the default settings.
    if (is_entity_root(&node)) {
        made.tracks = tracks_of(node);
        if (const NetEntity* settings = settings_of(&node)) {
            made.always_relevant = settings->always_relevant;
            made.interpolate = settings->interpolate;
        }
    }
    // When an id is replaced, its former node must lose the reverse mapping. This comes before the
    // new mapping is written, so registering the same node again under its id does not erase the
    // fresh one.
    if (auto old = _by_id.find(id); old != _by_id.end()) {
        _id_of_node.erase(old->second.node.id());
    }
    Entry& stored = _by_id[id] = std::move(made);
    _id_of_node[node.instance_id()] = id;
    // An earlier slot for this id stays in the list, stale because its sequence no longer matches,
    // until compacting drops it.
    _order.emplace_back(id, stored.sequence);
    _compact_order();
    _changed();
    return &stored;
}

void NetRegistry::remove(int id) {
    auto it = _by_id.find(id);
    if (it == _by_id.end()) return;
    // The node may have been registered under another id since; that newer mapping must survive.
    if (auto known = _id_of_node.find(it->second.node.id());
        known != _id_of_node.end() && known->second == id) {
        _id_of_node.erase(known);
    }
    // Only the level's own nodes are remembered as gone, not players or run-time entities.
    if (NetProtocol::is_static_id(id) && !it->second.dynamic) _gone_static.push_back(id);
    _by_id.erase(it);
    _compact_order();
    _changed();
}

void NetRegistry::clear() {
    _by_id.clear();
    _order.clear();
    _id_of_node.clear();
    _gone_static.clear();
    _next_dynamic = NetProtocol::DYNAMIC_ID_BASE;
    _level = nullptr;
    _changed();
}

void NetRegistry::_compact_order() {
    // Compacting waits until at least half the slots are stale, which spreads its cost over many
    // changes. With 40 entries a list of 79 is left alone; at 80, 40 slots are stale and go, and
    // the rest keep their order.
    if (_order.size() < 64 || _order.size() < 2 * _by_id.size()) return;
    std::erase_if(_order, [this](const std::pair<int, uint64_t>& slot) {
        const auto it = _by_id.find(slot.first);
        return it == _by_id.end() || it->second.sequence != slot.second;
    });
}

// --- lookups ----------------------------------------------------------------------------------

int NetRegistry::id_of(const Node* node) const {
    // 0 stands for "not registered" throughout.
    if (node == nullptr) return 0;
    const auto it = _id_of_node.find(node->instance_id());
    if (it == _id_of_node.end()) return 0;
    // The node may have been freed and its instance id is never reused, but its entry may have
    // been replaced since.
    const Entry* e = entry(it->second);
    return e != nullptr && e->node.get() == node ? it->second : 0;
}

Node* NetRegistry::node_of(int id) const {
    const Entry* e = entry(id);
    return e != nullptr ? e->node.get() : nullptr;
}

const NetRegistry::Entry* NetRegistry::entry(int id) const {
    const auto it = _by_id.find(id);
    return it != _by_id.end() ? &it->second : nullptr;
}

std::vector<const NetRegistry::Entry*> NetRegistry::entries() const {
    std::vector<const Entry*> out;
    out.reserve(_by_id.size());
    // The pointers lead into the table, so each is good at most until its entry is removed.
    for_each([&out](const Entry& e) { out.push_back(&e); });
    return out;
}

bool NetRegistry::is_inside_entity(const Node* node) const {
    const Node* level = _level.get();
    // The search starts at the parent, so the node's own entry does not count, and it ends below
    // the level root.
    for (const Node* up = node != nullptr ? node->parent() : nullptr; up != nullptr && up != level;
         up = up->parent()) {
        const Entry* e = entry(id_of(up));
        if (e != nullptr && e->is_entity()) return true;
    }
    return false;
}

Node* NetRegistry::level() const {
    return _level.get();
}

}  // namespace tarvik
