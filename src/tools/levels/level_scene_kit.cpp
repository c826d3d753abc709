/*
 * Turns table rows into named, positioned nodes under a level's root. The place_* methods walk
 * their rows in order, create nodes through instance() or add(), fill in settings through set(),
 * and pass the world position of what must stand on something to the SupportCheck. A problem does
 * not stop the run: it prints a line and raises one of two flags, and the loops go on to the next
 * row, so one run can report several problems. The flags are never lowered again, so the caller
 * can read them once after all placing is done.
 */
#include "tools/levels/level_scene_kit.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/data/weapon_data.h"
#include "game/level/forward_camera.h"
#include "tools/levels/support_check.h"
#include "tools/levels/text_map.h"

namespace tarvik {

namespace {

constexpr const char* HOSTAGE = "scenes/hostages/hostage";
constexpr const char* WEAPON_PICKUP = "scenes/pickups/weapon_pickup";
constexpr const char* ARMOR_PICKUP = "scenes/pickups/armor_pickup";
constexpr const char* GRENADE_PICKUP = "scenes/pickups/grenade_pickup";

// Enemies named here skip the support check in place_spawn_zones. A new flying enemy has to be
// added, or its marker in mid-air will be checked as if it stood on the ground.
bool flies(const std::string& enemy_id) {
    return enemy_id == "drone" || enemy_id == "helicopter";
}

}  // namespace

const std::map<std::string, std::string>& LevelSceneKit::prop_scenes() {
    static const std::map<std::string, std::string> table = {
        {"crate", "scenes/props/crate"},
        {"metal_crate", "scenes/props/metal_crate"},
        {"barrel", "scenes/props/explosive_barrel"},
        {"fruit", "scenes/props/fruit"},
        {"ration", "scenes/props/ration"},
        {"idol", "scenes/props/golden_idol"}};
    return table;
}

void LevelSceneKit::fail(const std::string& line) {
    Log::print("%s", line.c_str());
    _failed = true;
}

void LevelSceneKit::left_out(const std::string& line) {
    Log::print("%s", line.c_str());
    _left_out = true;
}

Node* LevelSceneKit::instance(Node& parent, const std::string& path, const std::string& name,
                              Vector2 position) {
    const std::shared_ptr<SceneAsset> scene = ResourceLoader::load_as<SceneAsset>(path);
    // A scene that does not load and one that loads but creates no node both end up as a null
    // `made`, so one branch reports both.
    std::unique_ptr<Node> made = scene ? scene->create() : nullptr;
    if (!made) {
        fail("scene: cannot instance " + path + " for " + name);
        return nullptr;
    }
    made->set_name(name);
    // Only a Transformable has a position to set; a scene with another kind of root node is still
    // added, and `position` is ignored.
    if (auto* placed = dynamic_cast<Transformable*>(made.get())) placed->set_position(position);
    // Ownership moves to the parent here, leaving `made` empty. The returned pointer does not own
    // the node.
    Node* node = parent.add_child(std::move(made));
    node->set_owner(&_root);
    return node;
}

void LevelSceneKit::set(Node& node, const std::string& property, const Variant& value) {
    // Testing the name first turns a misspelled or renamed setting into a failed step that names
    // both the node and the setting.
    if (!node.has_property(property)) {
        fail("scene: " + std::string(node.name()) + " has no setting " + property);
        return;
    }
    node.set(property, value);
}

void LevelSceneKit::set_on_boss(Node& boss, const std::string& property, const Variant& value) {
    if (!boss.has_property(property)) {
        // The scene path is part of the line because Level23Builder names its boss node just
        // "Boss", which would not tell which boss lacks the setting.
        left_out("scene: " + std::string(boss.name()) + " (" + boss.scene_file_path() +
                 ") has no setting " + property + "; left unset");
        return;
    }
    boss.set(property, value);
}

void LevelSceneKit::place_spawn_zones(Node& triggers, Node& entities,
                                      const std::vector<SpawnZoneRow>& rows,
                                      SupportCheck& support) {
    int n = 0;
    for (const SpawnZoneRow& row : rows) {
        // Counted before the instance is made, so the number in the name follows the table row
        // even when an earlier zone failed.
        ++n;
        const std::string name = format("SpawnZone%02d", n);
        Node* zone = instance(triggers, SPAWN_ZONE, name, {row.x, row.y});
        if (!zone) continue;
        set(*zone, "spawn_parent", Variant(&entities));
        std::vector<std::string> ids;
        int m = 0;
        for (const EnemyRow& enemy : row.enemies) {
            ++m;
            ids.push_back(enemy.id);
            // The number runs over all enemies of the zone, not per kind, which keeps names
            // unique: a drone, a helicopter and a drone become "Drone1", "Helicopter2" and
            // "Drone3".
            const std::string marker_name = pascal_case(enemy.id) + std::to_string(m);
            auto* marker = add<Transformable>(*zone, marker_name);
            // The marker is a child of the zone, so its position is relative: a zone at (400, 200)
            // with an enemy at (460, 224) gives (60, 24). The support check below takes the world
            // position instead.
            marker->set_position(Vector2{enemy.x - row.x, enemy.y - row.y});
            if (!flies(enemy.id)) support.check(name + "/" + marker_name, {enemy.x, enemy.y});
        }
        Array id_list;
        // Entry i belongs to marker i + 1, since both come from the same pass over the row. Keep
        // the two orders in step.
        for (const std::string& id : ids) id_list.emplace_back(id);
        set(*zone, "enemy_ids", id_list);
    }
}

void LevelSceneKit::place_go_zones(Node& triggers, const std::vector<GoZoneRow>& rows) {
    int n = 0;
    for (const GoZoneRow& row : rows) {
        ++n;
        // The table gives only x; the zone's y is fixed to the ground line.
        Node* zone = instance(triggers, GO_ZONE, format("GoZone%d", n), {row.x, GROUND_Y});
        if (!zone) continue;
        set(*zone, "lock_offset", static_cast<double>(row.lock_offset));
        set(*zone, "arena_width", static_cast<double>(row.arena_width));
    }
}

Color LevelSceneKit::hex(const char* rrggbb, float alpha) {
    // "a6cac3" parses to 0xa6cac3, whose bytes 166, 202 and 195 become about 0.65, 0.79 and 0.76.
    // Parsing stops at the first character that is not a hex digit, so a leading '#' yields 0,
    // which is black.
    const unsigned long v = std::strtoul(rrggbb, nullptr, 16);
    const auto channel = [v](int shift) {
        return static_cast<float>((v >> shift) & 0xff) / 255.0f;
    };
    return Color(channel(16), channel(8), channel(0), alpha);
}

std::string LevelSceneKit::pascal_case(const std::string& id) {
    std::string out;
    bool word_start = true;
    for (const char c : id) {
        if (c == '_') {
            word_start = true;
            continue;
        }
        // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        out += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return out;
}

void LevelSceneKit::place_hostages(Node& entities, const std::vector<HostageRow>& rows,
                                   SupportCheck& support, const WeaponPath& weapon_path) {
    auto* hostages_node = add<Transformable>(entities, "Hostages");
    int n = 0;
    for (const HostageRow& row : rows) {
        const std::string name = format("Hostage%d", ++n);
        Node* hostage = instance(*hostages_node, HOSTAGE, name, {row.x, row.y});
        if (!hostage) continue;
        set(*hostage, "reward", row.reward);
        if (!row.weapon.empty()) {
            // The callback decides whether the table's text is a key or a path. An empty result
            // has already been reported, so the setting is just skipped. Only the path string is
            // stored; the record is not loaded here.
            const std::string path = weapon_path(row.weapon, name);
            if (!path.empty()) set(*hostage, "reward_weapon_path", path);
        }
        support.check(name, {row.x, row.y});
    }
}

void LevelSceneKit::place_pickups(Node& entities, const std::vector<PickupRow>& rows,
                                  SupportCheck& support, const WeaponPath& weapon_path) {
    auto* pickups_node = add<Transformable>(entities, "Pickups");
    int n = 0;
    for (const PickupRow& row : rows) {
        // One count serves all three kinds: a weapon, an armor and a weapon row become "Weapon1",
        // "Armor2" and "Weapon3".
        ++n;
        Node* pickup = nullptr;
        std::string name;
        if (row.kind == "weapon") {
            name = format("Weapon%d", n);
            pickup = instance(*pickups_node, WEAPON_PICKUP, name, {row.x, row.y});
            // Without a pickup the path stays empty, which also keeps the block below from using a
            // null `pickup`.
            const std::string path = pickup ? weapon_path(row.weapon, name) : std::string();
            if (!path.empty()) {
                // Unlike a hostage's reward, a pickup is given the loaded record itself, so a
                // record that cannot be loaded fails the step here.
                auto record = ResourceLoader::load_record<WeaponData>(path);
                if (!record) fail("scene: cannot load the weapon record " + path);
                if (record) set(*pickup, "weapon", Variant(record.get()));
            }
        } else if (row.kind == "armor") {
            name = format("Armor%d", n);
            pickup = instance(*pickups_node, ARMOR_PICKUP, name, {row.x, row.y});
            if (pickup) set(*pickup, "amount", row.amount);
        } else {
            name = format("Grenades%d", n);
            pickup = instance(*pickups_node, GRENADE_PICKUP, name, {row.x, row.y});
            if (pickup) set(*pickup, "amount", row.amount);
        }
        if (pickup) support.check(name, {row.x, row.y});
    }
}

void LevelSceneKit::place_start(Node& level, int width_columns) {
    add<Transformable>(level, "PlayerSpawn")->set_position({48.0f, GROUND_Y});
    auto* camera = add<ForwardCamera>(level, "ForwardCamera");
    camera->set_position({240.0f, 136.0f});
    camera->limit_left = 0;
    camera->limit_top = TextMap::TOP_ROW * TextMap::TILE;
    // The limits are in pixels, so columns are multiplied by the tile size: 200 columns of 16 px
    // put the right limit at 3200.
    camera->limit_right = width_columns * TextMap::TILE;
    camera->limit_bottom = 272;
}

}  // namespace tarvik
