#include "tools/levels/level_scene_kit.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "tools/levels/support_check.h"

namespace tarvik {

namespace {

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
    std::unique_ptr<Node> made = scene ? scene->create() : nullptr;
    if (!made) {
        fail("scene: cannot instance " + path + " for " + name);
        return nullptr;
    }
    made->set_name(name);
    if (auto* placed = dynamic_cast<Transformable*>(made.get())) placed->set_position(position);
    Node* node = parent.add_child(std::move(made));
    node->set_owner(&_root);
    return node;
}

void LevelSceneKit::set(Node& node, const std::string& property, const Variant& value) {
    if (!node.has_property(property)) {
        fail("scene: " + std::string(node.name()) + " has no setting " + property);
        return;
    }
    node.set(property, value);
}

void LevelSceneKit::set_on_boss(Node& boss, const std::string& property, const Variant& value) {
    if (!boss.has_property(property)) {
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
            const std::string marker_name = pascal_case(enemy.id) + std::to_string(m);
            auto* marker = add<Transformable>(*zone, marker_name);
            marker->set_position(Vector2{enemy.x - row.x, enemy.y - row.y});
            if (!flies(enemy.id)) support.check(name + "/" + marker_name, {enemy.x, enemy.y});
        }
        Array id_list;
        for (const std::string& id : ids) id_list.emplace_back(id);
        set(*zone, "enemy_ids", id_list);
    }
}

void LevelSceneKit::place_go_zones(Node& triggers, const std::vector<GoZoneRow>& rows) {
    int n = 0;
    for (const GoZoneRow& row : rows) {
        ++n;
        Node* zone = instance(triggers, GO_ZONE, format("GoZone%d", n), {row.x, GROUND_Y});
        if (!zone) continue;
        set(*zone, "lock_offset", static_cast<double>(row.lock_offset));
        set(*zone, "arena_width", static_cast<double>(row.arena_width));
    }
}

Color LevelSceneKit::hex(const char* rrggbb, float alpha) {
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
        out += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return out;
}

}  // namespace tarvik
