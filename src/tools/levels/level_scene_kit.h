// LevelSceneKit: the placing work both level builders share while they assemble a level scene:
// nodes and scene instances added under the root with the root as their owner (so they are
// saved with it), the spawn zones, go zones, hostages and pickups of the tables, where the
// players start, and the record of whether a required file was missing, which makes the step
// fail.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "tools/levels/level_tables.h"

namespace tarvik {

class SupportCheck;

class LevelSceneKit {
public:
    explicit LevelSceneKit(Node& root) : _root(root) {}

    Node& root() const { return _root; }

    /// A new node of class T named `name` under `parent`, owned by the root.
    template <class T>
    T* add(Node& parent, const std::string& name) {
        auto made = std::make_unique<T>();
        made->set_name(name);
        T* node = parent.add_child(std::move(made));
        node->set_owner(&_root);
        return node;
    }

    /// An instance of the scene at `path` named `name` under `parent` at `position`, or null
    /// after a line (and a failed step) when the scene cannot be made.
    Node* instance(Node& parent, const std::string& path, const std::string& name,
                   Vector2 position);
    /// Sets a setting by name on a placed node; a name the node lacks fails the step.
    void set(Node& node, const std::string& property, const Variant& value);
    /// Sets a boss's setting by name. Bosses come from their own scenes, so one that lacks the
    /// setting is left without it after a line, and the step fails while the scene is saved.
    void set_on_boss(Node& boss, const std::string& property, const Variant& value);

    /// The spawn zones of the table under `triggers` ("SpawnZone%02d"), their enemies'
    /// markers checked for support unless they fly.
    void place_spawn_zones(Node& triggers, Node& entities, const std::vector<SpawnZoneRow>& rows,
                           SupportCheck& support);
    /// The go zones of the table under `triggers` ("GoZone%d") on the ground line.
    void place_go_zones(Node& triggers, const std::vector<GoZoneRow>& rows);

    /// The weapon record path a table's weapon names for the placed node `who`, or empty
    /// (after a failed step) when it names none.
    using WeaponPath =
        std::function<std::string(const std::string& weapon, const std::string& who)>;
    /// "Hostages" under `entities`, one "Hostage%d" per row, each checked for support.
    void place_hostages(Node& entities, const std::vector<HostageRow>& rows, SupportCheck& support,
                        const WeaponPath& weapon_path);
    /// "Pickups" under `entities`: "Weapon%d", "Armor%d" or "Grenades%d" by the row's kind,
    /// numbered across the table, each checked for support.
    void place_pickups(Node& entities, const std::vector<PickupRow>& rows, SupportCheck& support,
                       const WeaponPath& weapon_path);
    /// Where the players start and the forward camera, its scroll limits over a level
    /// `width_columns` tiles wide.
    void place_start(Node& level, int width_columns);

    /// A required file or setting is missing: prints the line; the scene is not saved, so a
    /// good scene on disk is never replaced by a broken one, and the step fails.
    void fail(const std::string& line);
    /// Something the tables name is missing and left out (a prewarm scene, a prop kind, the
    /// vehicle scene): prints the line; the scene is still saved, but the step fails.
    void left_out(const std::string& line);
    bool failed() const { return _failed; }
    bool incomplete() const { return _failed || _left_out; }

    /// An opaque colour from six hex digits ("a6cac3"), times `alpha`.
    static Color hex(const char* rrggbb, float alpha = 1.0f);
    /// "metal_crate" -> "MetalCrate": each word capitalised, underscores dropped.
    static std::string pascal_case(const std::string& id);

    /// The scene of each prop kind the tables name ("barrel" is the explosive barrel).
    static const std::map<std::string, std::string>& prop_scenes();

    static constexpr const char* SPAWN_ZONE = "scenes/level/level_spawn_zone";
    static constexpr const char* GO_ZONE = "scenes/level_objects/go_zone";
    static constexpr float GROUND_Y = 224.0f;

private:
    Node& _root;
    bool _failed = false;
    bool _left_out = false;
};

}  // namespace tarvik
