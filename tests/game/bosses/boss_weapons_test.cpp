// Where the bosses' guns come from: every weapon record that a boss scene names, on the boss or
// on any of its attacks, is a packaged record of the bosses' own folder, so the players' and
// enemies' folder holds no boss gun.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/class_db.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

/// "Node.property -> record path" for every weapon record set on `root` or below it.
std::vector<std::string> weapons_named(const Node& root) {
    std::vector<std::string> out;
    std::function<void(const Node&)> visit = [&](const Node& node) {
        for (const PropertyInfo* property : node.property_list()) {
            if ((property->flags & PROPERTY_RESOURCE_PATH) == 0) continue;
            const auto* weapon = dynamic_cast<const WeaponData*>(property->get(node).to_object());
            if (weapon) out.push_back(node.name() + "." + property->name + " -> " + weapon->path());
        }
        for (const auto& child : node.children()) visit(*child);
    };
    visit(root);
    return out;
}

TEST(BossWeapons, EveryBossFiresRecordsOfTheBossesFolder) {
    register_engine_classes();
    register_game_classes();
    const std::string folder = std::string(WeaponRecords::BOSSES_FOLDER) + "/";
    for (const char* path :
         {"scenes/bosses/swamp_creature/swamp_creature", "scenes/bosses/level1_boss/level1_boss",
          "scenes/bosses/level2_boss/level2_boss", "scenes/bosses/level3_boss/level3_boss"}) {
        SCOPED_TRACE(path);
        const auto scene = ResourceLoader::load_as<SceneAsset>(path);
        ASSERT_NE(scene, nullptr);
        const std::unique_ptr<Node> boss = scene->create();
        ASSERT_NE(boss, nullptr);
        const std::vector<std::string> named = weapons_named(*boss);
        EXPECT_FALSE(named.empty());
        for (const std::string& line : named) {
            const std::string record = line.substr(line.find(" -> ") + 4);
            EXPECT_TRUE(record.starts_with(folder)) << line;
            EXPECT_TRUE(WeaponRecords::is_known(record)) << line;
        }
    }
}

}  // namespace
}  // namespace tarvik
