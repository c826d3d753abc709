/*
 * Supplies the choices the bench can offer, from two fixed tables and from queries that read
 * packaged records through ResourceLoader. The weapon list is filtered, sorted and kept on first
 * use, while enemy names and backdrops are looked up again at each call. A lookup that finds
 * nothing gives an empty row, a null pointer or the id itself, so callers test the result.
 */
#include "game/bench/bench_catalog.h"

#include <algorithm>

#include "engine/resource/resource_loader.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_kinds.h"
#include "game/menus/level_catalog.h"

namespace tarvik {

const std::vector<std::string> BenchCatalog::NON_PLAYER_WEAPON_IDS = {"grenade"};

// Values follow the field order of BenchBoss: id, scene, name, lock_gap, height, props. The two
// numbers are both doubles, so swapping those fields in the struct would still compile and
// silently exchange them here.
const std::vector<BenchBoss> BenchCatalog::BOSSES = {
    {"swamp_creature",
     "scenes/bosses/swamp_creature/swamp_creature",
     "BOSS_SWAMP_CREATURE",
     110.0,
     0.0,
     {{"roam_left", 360.0}, {"roam_right", 60.0}}},
    {"level1_boss", "scenes/bosses/level1_boss/level1_boss", "BOSS_BOG_CRAWLER", 88.0, 0.0, {}},
    {"level2_boss", "scenes/bosses/level2_boss/level2_boss", "BOSS_SCRAP_CRAWLER", 90.0, 0.0, {}},
    {"level3_boss",
     "scenes/bosses/level3_boss/level3_boss",
     "BOSS_STORM_GUNSHIP",
     160.0,
     130.0,
     {}},
};

namespace {

constexpr std::string_view RECORD_SUFFIX = ".json";

}  // namespace

bool BenchCatalog::is_player_weapon(const WeaponData& weapon) {
    // The folder also holds the enemies' and the tank's guns; the record says whose it is, so
    // a new enemy gun needs no naming rule to stay off the list.
    if (!weapon.player_weapon) return false;
    return std::find(NON_PLAYER_WEAPON_IDS.begin(), NON_PLAYER_WEAPON_IDS.end(), weapon.id) ==
           NON_PLAYER_WEAPON_IDS.end();
}

const std::vector<std::shared_ptr<WeaponData>>& BenchCatalog::player_weapons() {
    // The lambda runs on the first call only, so the returned reference stays valid and a record
    // that failed to load then stays off the list until the process ends.
    static const std::vector<std::shared_ptr<WeaponData>> weapons = [] {
        std::vector<std::shared_ptr<WeaponData>> found;
        for (const std::string& name : ResourceLoader::list(WEAPONS_DIR)) {
            // The length test guards the unsigned subtraction, which would wrap for a name shorter
            // than the suffix. It also drops a file named just ".json", whose path would end in an
            // empty id.
            if (name.size() <= RECORD_SUFFIX.size() ||
                name.compare(name.size() - RECORD_SUFFIX.size(), RECORD_SUFFIX.size(),
                             RECORD_SUFFIX) != 0) {
                continue;
            }
            // The loader takes the path without its suffix, so a file "rifle.json" is asked for as
            // "resources/weapons/rifle".
            const std::string path =
                std::string(WEAPONS_DIR) + "/" + name.substr(0, name.size() - RECORD_SUFFIX.size());
            auto weapon = ResourceLoader::load_as<WeaponData>(path);
            if (weapon && is_player_weapon(*weapon)) found.push_back(std::move(weapon));
        }
        // When just one of the two is infinite, that one goes first whatever its id: a finite "a"
        // and an infinite "z" come out as z, a.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            if (a->is_infinite() != b->is_infinite()) return a->is_infinite();
            return a->id < b->id;
        });
        return found;
    }();
    return weapons;
}

std::vector<std::string> BenchCatalog::enemy_ids() {
    return {EnemyKinds::IDS.begin(), EnemyKinds::IDS.end()};
}

std::string BenchCatalog::enemy_name(std::string_view id) {
    const std::string path = std::string(ENEMY_DATA_DIR) + "/" + std::string(id);
    if (ResourceLoader::exists(path)) {
        auto data = ResourceLoader::load_as<EnemyData>(path);
        if (data && !data->display_name.empty()) return data->display_name;
    }
    return std::string(id);
}

BenchBoss BenchCatalog::boss(std::string_view id) {
    for (const BenchBoss& row : BOSSES) {
        if (row.id == id) return row;
    }
    return {};
}

std::vector<std::shared_ptr<LevelData>> BenchCatalog::decors() {
    std::vector<std::shared_ptr<LevelData>> test;
    std::vector<std::shared_ptr<LevelData>> others;
    for (auto& level : LevelCatalog::all_levels(true)) {
        // A level without a usable scene is left out here, so find_decor() returns null for it
        // just as for an unknown id.
        if (!level || level->scene_path.empty() || !ResourceLoader::exists(level->scene_path)) {
            continue;
        }
        (level->id == LevelCatalog::TEST_LEVEL_ID ? test : others).push_back(level);
    }
    // Both lists keep the order all_levels() gave, so only the test level moves: a, test, b
    // becomes test, a, b.
    test.insert(test.end(), others.begin(), others.end());
    return test;
}

std::shared_ptr<LevelData> BenchCatalog::find_decor(std::string_view id) {
    for (auto& level : decors()) {
        if (level->id == id) return level;
    }
    return nullptr;
}

}  // namespace tarvik
