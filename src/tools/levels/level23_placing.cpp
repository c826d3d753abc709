// Level23Builder: the entities and triggers of the tables (steps S9 and S10 of the scene).
#include <map>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/level23_builder.h"
#include "tools/levels/level_scene_kit.h"

namespace tarvik {

namespace {

// The map is built on the first call and the same object is returned each time, so weapon_path can
// compare an iterator from one call with end() from another.
const std::map<std::string, std::string>& weapons_table() {
    static const std::map<std::string, std::string> table = {
        {"hmg", "resources/weapons/heavy_machine_gun"},
        {"shotgun", "resources/weapons/shotgun"},
        {"rocket", "resources/weapons/rocket_launcher"},
        {"flame", "resources/weapons/flamethrower"},
        {"laser", "resources/weapons/laser"},
        {"spread", "resources/weapons/spread_gun"},
        {"bouncer", "resources/weapons/bouncer"},
        {"disc", "resources/weapons/disc"}};
    return table;
}

constexpr const char* CHECKPOINT = "scenes/level_objects/checkpoint";
constexpr const char* BOSS_ARENA = "scenes/level/boss_arena";
constexpr const char* VEHICLE_SPAWN = "scenes/vehicles/vehicle_spawn";

// Rounds to the nearest integer with halves going away from zero: 2.5 gives 3 and -2.5 gives -3,
// where a bare cast would give 2 and -2.
int whole(float v) {
    return static_cast<int>(v < 0.0f ? v - 0.5f : v + 0.5f);
}

/// The record path of a weapon key, or empty after a failed step when the key is unknown.
std::string weapon_path(LevelSceneKit& kit, const std::string& key, const std::string& who) {
    const auto found = weapons_table().find(key);
    if (found != weapons_table().end()) return found->second;
    kit.fail("scene: " + who + " names an unknown weapon '" + key + "'");
    return {};
}

}  // namespace

// Run this before _place_triggers, which looks up the boss by name under the same `entities` node.
// The boss comes last because its early returns end the method: a step added below them would be
// skipped on a level without a boss.
void Level23Builder::_place_entities(Node& entities) {
    LevelSceneKit& kit = *_kit;

    auto* props_node = kit.add<Transformable>(entities, "Props");
    for (const PropRow& row : props()) {
        const auto found = LevelSceneKit::prop_scenes().find(row.kind);
        // Catching an unknown kind or a missing scene here only leaves the row out, so the level
        // can still be saved. If instance() met the missing scene instead, it would call fail()
        // and block the save.
        if (found == LevelSceneKit::prop_scenes().end() || !ResourceLoader::exists(found->second)) {
            kit.left_out("prop: missing " + row.kind);
            continue;
        }
        // The name carries the rounded position without the sign of y: a "metal_crate" at (320.4,
        // -48) becomes "MetalCrate_320_48".
        const std::string name = format("%s_%d_%d", LevelSceneKit::pascal_case(row.kind).c_str(),
                                        whole(row.x), std::abs(whole(row.y)));
        if (kit.instance(*props_node, found->second, name, {row.x, row.y})) {
            _support.check(name, {row.x, row.y});
        }
    }

    // Levels 2 and 3 name weapons by key.
    const auto key_path = [&kit](const std::string& weapon, const std::string& who) {
        return weapon_path(kit, weapon, who);
    };
    kit.place_hostages(entities, hostages(), _support, key_path);
    kit.place_pickups(entities, pickups(), _support, key_path);

    const std::vector<VehicleRow> vehicle_rows = vehicles();
    // One test ahead of the loop gives a single line for a missing vehicle scene instead of a
    // failure per row, and a level without vehicles does not need the scene.
    if (!vehicle_rows.empty() && !ResourceLoader::exists(VEHICLE_SPAWN)) {
        kit.left_out(std::string("vehicle: missing ") + VEHICLE_SPAWN);
    } else {
        int n = 0;
        for (const VehicleRow& row : vehicle_rows) {
            const std::string name = format("VehicleSpawn%d", ++n);
            Node* spawn = kit.instance(entities, VEHICLE_SPAWN, name, {row.x, row.y});
            if (!spawn) continue;
            kit.set(*spawn, "spawn_parent", Variant(&entities));
            _support.check(name, {row.x, row.y});
        }
    }

    const std::optional<BossRow> boss_row = boss();
    if (!boss_row) return;
    Node* boss_node = kit.instance(entities, boss_row->scene, "Boss", {boss_row->x, boss_row->y});
    if (!boss_node) return;
    if (boss_row->ground_y) {
        kit.set_on_boss(*boss_node, "ground_y", static_cast<double>(*boss_row->ground_y));
    }
    // The boss adds this to its own x to find the wall that ends the level.
    const float lock_x = static_cast<float>((width() - 2) * TILE);
    // The offset is relative to the boss. With 200 columns of 16 px, lock_x is 198 * 16 = 3168, so
    // a boss at x 3000 gets 168.
    kit.set_on_boss(*boss_node, "arena_lock_offset", static_cast<double>(lock_x - boss_row->x));
}

void Level23Builder::_place_triggers(Node& triggers, Node& entities) {
    LevelSceneKit& kit = *_kit;
    kit.place_spawn_zones(triggers, entities, spawn_zones(), _support);
    kit.place_go_zones(triggers, go_zones());
    for (const CheckpointRow& row : checkpoints()) {
        const std::string name = format("Checkpoint%d", row.id);
        Node* checkpoint = kit.instance(triggers, CHECKPOINT, name, {row.x, row.y});
        if (!checkpoint) continue;
        kit.set(*checkpoint, "checkpoint_id", row.id);
        _support.check(name, {row.x, row.y});
    }
    const std::optional<BossRow> boss_row = boss();
    // The lookup gives null when the boss could not be instanced. That has already failed the step
    // in _place_entities, so the arena is skipped without another line.
    Node* boss_node = entities.get_node("Boss");
    if (!boss_row || !boss_node) return;
    Node* arena = kit.instance(triggers, BOSS_ARENA, "BossArena",
                               {boss_row->arena_x, LevelSceneKit::GROUND_Y});
    if (!arena) return;
    const float lock_x = static_cast<float>((width() - 2) * TILE);
    // Measured from the arena's own x, so it differs from the boss's offset but leads to the same
    // wall: with lock_x 3168 and arena_x 2800 it is 368.
    kit.set(*arena, "lock_offset", static_cast<double>(lock_x - boss_row->arena_x));
    kit.set(*arena, "boss", Variant(boss_node));
    kit.set(*arena, "complete_level_on_defeat", true);
}

}  // namespace tarvik
