// Level23Builder: the entities and triggers of the tables (steps S9 and S10 of the scene).
#include <map>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "tools/levels/level23_builder.h"
#include "tools/levels/level_scene_kit.h"

namespace tarvik {

namespace {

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
constexpr const char* HOSTAGE = "scenes/hostages/hostage";
constexpr const char* VEHICLE_SPAWN = "scenes/vehicles/vehicle_spawn";
constexpr const char* WEAPON_PICKUP = "scenes/pickups/weapon_pickup";
constexpr const char* ARMOR_PICKUP = "scenes/pickups/armor_pickup";
constexpr const char* GRENADE_PICKUP = "scenes/pickups/grenade_pickup";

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

void Level23Builder::_place_entities(Node& entities) {
    LevelSceneKit& kit = *_kit;

    auto* props_node = kit.add<Transformable>(entities, "Props");
    for (const PropRow& row : props()) {
        const auto found = LevelSceneKit::prop_scenes().find(row.kind);
        if (found == LevelSceneKit::prop_scenes().end() || !ResourceLoader::exists(found->second)) {
            kit.left_out("prop: missing " + row.kind);
            continue;
        }
        const std::string name = format("%s_%d_%d", LevelSceneKit::pascal_case(row.kind).c_str(),
                                        whole(row.x), std::abs(whole(row.y)));
        if (kit.instance(*props_node, found->second, name, {row.x, row.y})) {
            _support.check(name, {row.x, row.y});
        }
    }

    auto* hostages_node = kit.add<Transformable>(entities, "Hostages");
    int n = 0;
    for (const HostageRow& row : hostages()) {
        const std::string name = format("Hostage%d", ++n);
        Node* hostage = kit.instance(*hostages_node, HOSTAGE, name, {row.x, row.y});
        if (!hostage) continue;
        kit.set(*hostage, "reward", row.reward);
        if (!row.weapon.empty()) {
            const std::string path = weapon_path(kit, row.weapon, name);
            if (!path.empty()) kit.set(*hostage, "reward_weapon_path", path);
        }
        _support.check(name, {row.x, row.y});
    }

    auto* pickups_node = kit.add<Transformable>(entities, "Pickups");
    n = 0;
    for (const PickupRow& row : pickups()) {
        ++n;
        Node* pickup = nullptr;
        std::string name;
        if (row.kind == "weapon") {
            name = format("Weapon%d", n);
            pickup = kit.instance(*pickups_node, WEAPON_PICKUP, name, {row.x, row.y});
            const std::string path = pickup ? weapon_path(kit, row.weapon, name) : std::string();
            if (!path.empty()) {
                auto record = ResourceLoader::load_record<WeaponData>(path);
                if (!record) kit.fail("scene: cannot load the weapon record " + path);
                kit.set(*pickup, "weapon", Variant(record.get()));
            }
        } else if (row.kind == "armor") {
            name = format("Armor%d", n);
            pickup = kit.instance(*pickups_node, ARMOR_PICKUP, name, {row.x, row.y});
            if (pickup) kit.set(*pickup, "amount", row.amount);
        } else {
            name = format("Grenades%d", n);
            pickup = kit.instance(*pickups_node, GRENADE_PICKUP, name, {row.x, row.y});
            if (pickup) kit.set(*pickup, "amount", row.amount);
        }
        if (pickup) _support.check(name, {row.x, row.y});
    }

    const std::vector<VehicleRow> vehicle_rows = vehicles();
    if (!vehicle_rows.empty() && !ResourceLoader::exists(VEHICLE_SPAWN)) {
        kit.left_out(std::string("vehicle: missing ") + VEHICLE_SPAWN);
    } else {
        n = 0;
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
    Node* boss_node = entities.get_node("Boss");
    if (!boss_row || !boss_node) return;
    Node* arena = kit.instance(triggers, BOSS_ARENA, "BossArena",
                               {boss_row->arena_x, LevelSceneKit::GROUND_Y});
    if (!arena) return;
    const float lock_x = static_cast<float>((width() - 2) * TILE);
    kit.set(*arena, "lock_offset", static_cast<double>(lock_x - boss_row->arena_x));
    kit.set(*arena, "boss", Variant(boss_node));
    kit.set(*arena, "complete_level_on_defeat", true);
}

}  // namespace tarvik
