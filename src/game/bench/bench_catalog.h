// BenchCatalog: the test bench's tables and the queries over the packaged data it offers: the
// soldier's weapons, the enemy kinds, the bosses with where they stand, and the backdrops.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/data_fwd.h"

namespace tarvik {

struct BenchBoss {
    std::string id;
    std::string scene;
    std::string name;
    double lock_gap = 0.0;
    /// How far above the ground line the boss stands.
    double height = 0.0;
    /// Set on the boss by name before it enters the scene.
    std::vector<std::pair<std::string, double>> props;
    bool empty() const { return id.empty(); }
};

class BenchCatalog {
public:
    static constexpr const char* WEAPONS_DIR = "resources/weapons";
    static constexpr const char* ENEMY_DATA_DIR = "resources/enemies";
    static constexpr const char* HOSTAGE_SCENE = "scenes/hostages/hostage";
    static constexpr const char* MINI_TANK_SCENE = "scenes/vehicles/mini_tank";
    static constexpr const char* ARMOR_SCENE = "scenes/pickups/armor_pickup";
    /// Records the soldier holds that are no gun to equip.
    static const std::vector<std::string> NON_PLAYER_WEAPON_IDS;
    static const std::vector<BenchBoss> BOSSES;

    BenchCatalog() = delete;

    /// The soldier's guns, infinite ones first, then by id; read once per process.
    static const std::vector<std::shared_ptr<WeaponData>>& player_weapons();
    static std::vector<std::string> enemy_ids();
    /// The enemy record's display name, else the id itself.
    static std::string enemy_name(std::string_view id);
    /// The row with that id, or an empty row.
    static BenchBoss boss(std::string_view id);
    /// The test level first, then every level whose scene exists, by index; read afresh.
    static std::vector<std::shared_ptr<LevelData>> decors();
    static std::shared_ptr<LevelData> find_decor(std::string_view id);

    /// Whether a weapon record belongs on the bench's weapon list.
    static bool is_player_weapon(const WeaponData& weapon);
};

}  // namespace tarvik
