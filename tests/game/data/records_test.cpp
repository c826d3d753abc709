/*
 * Loads the packaged level and weapon records by their resource paths and checks the fields that
 * the game relies on, so these tests depend on the resource files as much as on the code. Levels
 * come through ResourceLoader, weapons through WeaponRecords, which also decides whether a path
 * counts as a weapon at all. The fixture registers the engine's classes and then the game's before
 * each test. The translation test changes the locale of a shared server and puts it back at its
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/register_engine_classes.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/translation_server.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

// SetUp runs once per test, so within one process both registrations are repeated and have to
// tolerate that.
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_classes();
        register_game_classes();
    }
};

TEST_F(Records, LevelRecordsLoadWithTheirFields) {
    struct Case {
        const char* path;
        const char* id;
        int index;
        int hostages;
        const char* next;
    };
    // The three levels form a chain: the index counts up from 0 and each names the next, until
    // level3 ends it with an empty id. The test level stands outside, with index -1 and no
    // successor.
    const Case cases[] = {
        {"resources/levels/level1", "level1", 0, 6, "level2"},
        {"resources/levels/level2", "level2", 1, 8, "level3"},
        {"resources/levels/level3", "level3", 2, 9, ""},
        {"resources/levels/test", "test", -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto level = ResourceLoader::load_record<LevelData>(c.path);
        // A failed load ends the whole test here, so the fields are never read through null and
        // later cases don't run.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->id, c.id);
        EXPECT_EQ(level->index, c.index);
        EXPECT_EQ(level->hostage_count, c.hostages);
        EXPECT_EQ(level->next_level_id, c.next);
        EXPECT_EQ(level->rank_thresholds.size(), 4u);
        EXPECT_FALSE(level->scene_path.empty());
    }
}

TEST_F(Records, EveryPackagedWeaponLoads) {
    const std::vector<std::string> paths = WeaponRecords::known_paths();
    for (const char* name : {"pistol", "heavy_machine_gun", "shotgun", "spread_gun", "flamethrower",
                             "laser", "rocket_launcher", "bouncer", "disc", "grenade"}) {
        const std::string path = std::string(WeaponRecords::WEAPONS_FOLDER) + "/" + name;
        SCOPED_TRACE(path);
        EXPECT_TRUE(WeaponRecords::is_known(path));
        const auto weapon = WeaponRecords::find(path);
        ASSERT_NE(weapon, nullptr);
        // The id has to equal the last part of the path, so renaming a record means changing both.
        EXPECT_EQ(weapon->id, name);
        // A rate of zero or less would give the 100 s fallback interval instead of a usable one.
        EXPECT_GT(weapon->fire_rate, 0.0);
        EXPECT_GE(weapon->pellets, 1);
    }
}

TEST_F(Records, EveryPlayerWeaponHasAnIconOnDisk) {
    // A record without one leaves its pickup and its HUD slot blank.
    for (const char* name : {"pistol", "heavy_machine_gun", "shotgun", "spread_gun", "flamethrower",
                             "laser", "rocket_launcher", "bouncer", "disc"}) {
        const std::string path = std::string(WeaponRecords::WEAPONS_FOLDER) + "/" + name;
        SCOPED_TRACE(path);
        const auto weapon = WeaponRecords::find(path);
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(weapon->icon, nullptr);
        // The icon is searched for as .png only. The result must be an existing regular file, so a
        // folder of the same name would not do.
        const std::filesystem::path file =
            ResourceLoader::find_file(weapon->icon->path(), {".png"});
        EXPECT_FALSE(file.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

TEST_F(Records, WeaponLookupRefusesWhatIsNoPackagedWeapon) {
    // These paths include one that climbs out of the weapons folder to a level record that does
    // exist, so refusal can't rest on a failed load alone. A path with its extension and the
    // folder itself are refused as well.
    for (const char* path : {"resources/levels/level1", "resources/weapons/../levels/level1",
                             "resources/weapons/pistol.json", "resources/weapons/missing",
                             "/etc/passwd", "", "resources/weapons"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(WeaponRecords::is_known(path));
        EXPECT_EQ(WeaponRecords::find(path), nullptr);
    }
}

TEST_F(Records, WeaponDefaultsAndDerivedValues) {
    struct Case {
        int max_ammo;
        double fire_rate;
        bool infinite;
        double interval;
    };
    // Any negative ammo limit tried here means infinite, while 0 means none. The interval is one
    // over the rate, so 20 shots a second give 0.05 s; a zero or negative rate gives 100 s instead
    // of dividing by it.
    const Case cases[] = {
        {-1, 6.0, true, 1.0 / 6.0},
        {-5, 0.0, true, 100.0},
        {0, -3.0, false, 100.0},
        {30, 20.0, false, 0.05},
    };
    for (const Case& c : cases) {
        WeaponData weapon;
        weapon.max_ammo = c.max_ammo;
        weapon.fire_rate = c.fire_rate;
        EXPECT_EQ(weapon.is_infinite(), c.infinite);
        EXPECT_DOUBLE_EQ(weapon.fire_interval(), c.interval);
    }
    const WeaponData fresh;
    EXPECT_EQ(fresh.id, "pistol");
    EXPECT_EQ(fresh.pattern, WeaponData::SINGLE);
    EXPECT_EQ(fresh.max_ammo, -1);
}

TEST_F(Records, EveryPackagedWeaponNameIsTranslated) {
    TranslationServer& translations = TranslationServer::instance();
    translations.load_translations();
    const std::string previous = translations.locale();
    for (const char* locale : {"en", "fr"}) {
        translations.set_locale(locale);
        for (const std::string& path : WeaponRecords::known_paths()) {
            const auto weapon = WeaponRecords::find(path);
            ASSERT_NE(weapon, nullptr) << path;
            // A result equal to the key counts as untranslated, so a translation must never be
            // spelled like its own key.
            EXPECT_NE(translations.translate(weapon->display_name), weapon->display_name)
                << locale << " " << path;
        }
    }
    // The server is shared by the whole process, so later tests would otherwise run in French.
    translations.set_locale(previous);
}

}  // namespace
}  // namespace tarvik
