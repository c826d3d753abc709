// NetRegistry: the net ids that name the same node on the room server and on every client. It
// numbers a level's own nodes in an order both ends reproduce from the same level scene (the
// players 1 + slot, then every entity root, node of the game's own classes and overlap area by
// its sorted path below the level root), keeps the entities created at run time under the ids
// the server hands out, knows each entity's tracks (the display items a snapshot carries), and
// sums the numbering up in a checksum that a client compares with the server's.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/player/player_fwd.h"

namespace tarvik {

class NetEntity;

class NetRegistry {
public:
    static constexpr const char* DEBUG_ENV = "TARVIK_NET_DEBUG";

    NetRegistry();

    struct Entry {
        int id = 0;
        Ref<Node> node;
        /// Track 0 is the node itself; empty when the node is not an entity root.
        std::vector<Ref<Drawable>> tracks;
        bool always_relevant = false;
        bool interpolate = true;
        /// Created at run time (ids from DYNAMIC_ID_BASE).
        bool dynamic = false;
        // On the server, for a run-time entity: what a client needs to create it too.
        std::string scene_path;
        std::string parent_path;  ///< relative to the level root
        Dictionary props;

        bool is_entity() const { return !tracks.empty(); }

        uint64_t sequence = 0;  ///< order of insertion
    };

    /// A 2D node with a direct child named "Visual" or a NetEntity settings child.
    static bool is_entity_root(const Node* node);
    /// The first NetEntity among the node's direct children, or null.
    static NetEntity* settings_of(const Node* node);
    /// The root, then the items its settings name, or else every display item under
    /// "Visual" (nodes named "@..." skipped with what lies below them); 32 at most.
    static std::vector<Ref<Drawable>> tracks_of(Node& root);

    /// Numbers the players and the level's own nodes, skipping the interface scenes in
    /// `ui_paths` (a client creates them; the server does not).
    void scan(Node& level_root, const std::vector<Player*>& players,
              const std::vector<std::string>& ui_paths);
    /// The fixed hash of "id:path;" for every level node still alive, in order of insertion.
    int64_t checksum() const;

    /// Server: a run-time entity under the next free id; null when every run-time id is
    /// taken.
    Entry* add_dynamic(Node& node);
    /// Client: the node under the id the server gave; null for an id outside the ranges.
    Entry* add_with_id(int id, Node& node);
    void remove(int id);
    void clear();

    /// 0 for null, freed or unregistered nodes.
    int id_of(const Node* node) const;
    /// Null when the id is not registered or its node is gone.
    Node* node_of(int id) const;
    /// Read-only: the capture keeps what it read of the entries until version() changes.
    const Entry* entry(int id) const;
    bool has(int id) const { return _by_id.count(id) != 0; }
    /// Every entry in order of insertion.
    std::vector<const Entry*> entries() const;
    /// Calls `visit(const Entry&)` for every entry in order of insertion, without the list
    /// entries() builds: the capture walks the registry on every snapshot tick. `visit` must
    /// not add or remove entries.
    template <class F>
    void for_each(F&& visit) const {
        for (const auto& [id, sequence] : _order) {
            const auto it = _by_id.find(id);
            if (it != _by_id.end() && it->second.sequence == sequence) visit(it->second);
        }
    }
    size_t size() const { return _by_id.size(); }
    /// Changes whenever an entry is added, replaced or removed, and differs between any two
    /// registries of the process: what is kept from the entries as they were at one version
    /// holds for as long as the registry reports it.
    uint64_t version() const { return _version; }
    /// True when an ancestor below the level root is a registered entity.
    bool is_inside_entity(const Node* node) const;

    Node* level() const;
    /// Level nodes removed since the last scan, in order of removal.
    const std::vector<int>& gone_static() const { return _gone_static; }

private:
    Entry* _register(int id, Node& node, bool dynamic);
    void _compact_order();

    Ref<Node> _level;
    std::unordered_map<int, Entry> _by_id;
    /// (id, sequence) in order of insertion; pairs whose entry was removed or replaced are
    /// skipped on reading and dropped when they outnumber the live ones.
    std::vector<std::pair<int, uint64_t>> _order;
    uint64_t _sequence = 0;
    void _changed();
    uint64_t _version = 0;
    std::unordered_map<uint64_t, int> _id_of_node;  ///< by instance id
    int _next_dynamic;
    std::vector<int> _gone_static;
};

}  // namespace tarvik
